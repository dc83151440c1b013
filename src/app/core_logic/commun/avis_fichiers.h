// What the sessions tell on standard error about the data files: a file that will not be written
// back, a save whose folder could not be flushed to disk, a wait for the data lock, a lock the
// system refuses.
#pragma once

#include <string_view>

#include "app/core_logic/commun/dossier_donnees.h"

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

// Tells what a save of `f` came to: for a failure, the saver's own report `rapport(errno)`, or the
// refused lock's message instead; for a success, the warning of a folder not flushed, if any.
// True when the file was written.
template <class Rapport>
[[nodiscard]] bool rendreCompteEcriture(Console& c, FichierDonnees f, const ResultatEcriture& r, Rapport rapport) {
  if (r.verrouRefuse) {
    avertirNonEnregistreSansVerrou(c, cheminFichier(f));
    return false;
  }
  if (!r.ecrit()) {
    rapport(r.erreur);
    return false;
  }
  if (!r.bilan.dossierSynchronise) avertirDossierNonSynchronise(c, cheminFichier(f));
  return true;
}

}  // namespace chariot
