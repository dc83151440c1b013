// What the sessions tell on standard error about the data files: a file that will not be written
// back, a save whose folder could not be flushed to disk.
#pragma once

#include "app/core_logic/commun/console.h"

namespace chariot {

// At load time: the file could not be read at all, or holds a row that cannot be read; either way
// the session will not write it back.
void avertirFichierIllisible(Console& c, const char* chemin);
void avertirLigneIllisible(Console& c, const char* chemin);
// At the save, for a file that was not read whole at load time.
void avertirNonReecrit(Console& c, const char* chemin);
// A file read again for a save that could not be read whole this time: it is not written.
void avertirRelectureIncomplete(Console& c, const char* chemin);
// After a save whose folder could not be flushed to disk: the file is in place, but a power cut
// might still take the change away.
void avertirDossierNonSynchronise(Console& c, const char* chemin);

}  // namespace chariot
