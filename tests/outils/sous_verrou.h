// For the tests that call a loader or a save directly: the call made as the sessions make it, the
// load under the lock of donnee/, the save through the folder's one save path.
#pragma once

#include <type_traits>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

// Runs `f(lecture)` under the lock of "donnee" (through `disque`) and returns its result; what it
// prints reaches the console once the lock is let go.
template <class F>
auto sousVerrou(Console& c, F f, Disque& disque = disqueReel()) {
  DossierDonnees dossier(c, disque);
  std::invoke_result_t<F, LectureDossier&> r{};
  dossier.sousVerrou([&](LectureDossier& l) { r = f(l); });
  return r;
}

// Saves `fichier` in "donnee" (through `disque`), as a session alone would; whether it was written.
inline bool sauvegarder(Console& c, FichierASauver& fichier, Disque& disque = disqueReel()) {
  DossierDonnees dossier(c, disque);
  dossier.sauvegarder({&fichier});
  return fichier.enregistre();
}

}  // namespace chariot
