#include "app/core_logic/client/cagnotte.h"

#include "app/core_logic/commun/produit_somme.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

float montant_ligne(float prix, std::int32_t quantite) { return prix * static_cast<float>(quantite); }

float crediter_cagnotte(float cagnotte, float montant) {
  return static_cast<float>(
      produitSommeDouble(TAUX_CAGNOTTE, static_cast<double>(montant), static_cast<double>(cagnotte)));
}

float debiter_cagnotte(float cagnotte, float montant) {
  // Negating the rate is exact: this is the one rounding of kitty - 0.1 × amount.
  return static_cast<float>(
      produitSommeDouble(-TAUX_CAGNOTTE, static_cast<double>(montant), static_cast<double>(cagnotte)));
}

float ecart_montant(float prix, std::int32_t ancienne, std::int32_t nouvelle) {
  const float ecart = static_cast<float>(ancienne) - static_cast<float>(nouvelle);
  return ecart * prix;
}

float changer_quantite_cagnotte(float cagnotte, float prix, std::int32_t ancienne, std::int32_t nouvelle) {
  return debiter_cagnotte(cagnotte, ecart_montant(prix, ancienne, nouvelle));
}

}  // namespace chariot
