// For the tests that call a loader or a saver directly: the call made with the lock of donnee/ held,
// inside a save unit, as the sessions make it.
#pragma once

#include <type_traits>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

// Runs `f(verrou)` under the lock of "donnee" (through `disque`) and returns its result; what it
// prints reaches the console once the lock is let go.
template <class F>
auto sousVerrou(Console& c, F f, Disque& disque = disqueReel()) {
  DossierDonnees dossier(c, disque);
  const SauvegardeEnCours unite(dossier);
  std::invoke_result_t<F, const VerrouTenu&> r{};
  dossier.sousVerrou([&](const VerrouTenu& v) { r = f(v); });
  return r;
}

}  // namespace chariot
