/*
 * Walks the cart as the change would leave it, adding each line to running totals and stopping at
 * the first value that is not finite.
 */
#include "app/core_logic/client/panier_fini.h"

#include <cmath>

#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

bool panier_reste_fini(std::span<const std::int32_t> refPanier, std::span<const std::int32_t> quantite,
                       std::int32_t nbLignes, LigneEnVue enVue, std::span<const std::int32_t> refArticles,
                       std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
                       float cagnotte) {
  if (!std::isfinite(cagnotte)) return false;
  TotauxPanier totaux;
  for (std::int32_t i = 0; i < nbLignes; ++i) {
    const bool changee = i == enVue.indice;
    // An added line's index lies just past the lines held, so the columns are not read for it.
    const std::int32_t ref = changee ? enVue.ref : refPanier[indice(i)];
    const std::int32_t q = changee ? enVue.quantite : quantite[indice(i)];
    const std::int32_t a = article_de_ligne(ref, refArticles);
    if (a < 0) continue;
    const ValeursLigne ligne = totaux.ajouter(poids[indice(a)], volume[indice(a)], prix[indice(a)], q);
    // Both tests count: amounts of 3e38 and 1e38 are each finite, yet their running sum overflows
    // float.
    if (!ligne.finies() || !totaux.finis()) return false;
  }
  return true;
}

}  // namespace chariot
