/*
 * Turns a quantity change into an amount, and an amount into a new kitty.
 */
#include "app/core_logic/client/cagnotte.h"

#include "app/core_logic/commun/produit_somme.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

float ecart_montant(float prix, std::int32_t ancienne, std::int32_t nouvelle) {
  // Going from 3 to 1 units at 2.00 gives 2 × 2.00 = 4.00.
  const float ecart = static_cast<float>(ancienne) - static_cast<float>(nouvelle);
  return ecart * prix;
}

float MouvementCagnotte::appliqueA(float cagnotte) const {
  return static_cast<float>(
      produitSommeDouble(TAUX_CAGNOTTE, static_cast<double>(ecart_), static_cast<double>(cagnotte)));
}

}  // namespace chariot
