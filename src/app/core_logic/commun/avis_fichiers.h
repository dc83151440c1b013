// What the sessions tell on standard error about the data files: a file that will not be written
// back, a save that may not outlive a power cut or may have damaged its file, a link not followed,
// a wait for the data lock, a lock that cannot be had.
#pragma once

#include <string_view>

namespace chariot {

class Console;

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
// The same when the file's own flush, its final cut or its close failed once its new contents were
// all in.
void avertirFichierNonSynchronise(Console& c, const char* chemin);
// A save in place whose write failed partway, and whose old contents could not be put back
// either (`erreur`): the file may be damaged.
void avertirFichierAbime(Console& c, const char* chemin, int erreur);
// A data file found to be a symbolic link, at a read or a save: it is neither read nor written.
void avertirLienNonSuivi(Console& c, const char* chemin);
// A data file that is there but could not be opened or read for the system's reason `erreur`
// (no permission, a directory, an input/output error): plain, one line.
void avertirFichierNonOuvert(Console& c, const char* chemin, int erreur);

// At start-up, when the data folder `dossier` is missing from the working directory `ici` (its
// control bytes shown as '?'): plain, in both interfaces.
void avertirDossierAbsent(Console& c, const char* dossier, std::string_view ici);
// While waiting for the data lock, once: another session or a script is using the folder.
void avertirAttenteVerrou(Console& c);
// At load time, when the system refuses the data lock (`erreur`): the tables are loaded, but the
// session will save nothing.
void avertirVerrouRefuse(Console& c, int erreur);
// At the save, instead of the saver's report, for a file not written because the lock was refused.
void avertirNonEnregistreSansVerrou(Console& c, const char* chemin);

}  // namespace chariot
