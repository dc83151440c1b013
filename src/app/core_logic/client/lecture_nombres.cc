/*
 * Reads the client's answers in retry loops that end only on an accepted value.
 */
#include "app/core_logic/client/lecture_nombres.h"

#include "app/core_logic/commun/console.h"

namespace chariot {

void verifInt(Console& c, std::int32_t& v) {
  // Kept apart so that v holds its old value until an answer is accepted.
  std::int32_t lu = 0;
  while (!c.lireEntier(lu) || lu < 0) {
    c.signaler(enRouge<"ERREUR : Veuillez entrer une valeur valide (entier positif) :", " ">);
    c.ignorerLigne();
  }
  v = lu;
  c.ignorerLigne();
}

void verifFloat(Console& c, float& v) {
  float lu = 0;
  while (!c.lireReel(lu) || lu < 0) {
    c.ignorerLigne();
    c.signaler(enRouge<"ERREUR : Veuillez entrer une valeur valide (valeur positive) :", " ">);
  }
  v = lu;
}

std::int32_t lireOuiNonClient(Console& c) {
  std::int32_t reponse = 0;
  // The value is compared only after a successful read, so a failed one cannot pass as CLIENT_NON
  // on the initial 0.
  while (!c.lireEntier(reponse) || (reponse != CLIENT_OUI && reponse != CLIENT_NON)) {
    c.ignorerLigne();
    c.signaler(enRouge<"ERREUR : Veuillez entrer 1 pour Oui ou 0 pour Non :", " ">);
  }
  return reponse;
}

}  // namespace chariot
