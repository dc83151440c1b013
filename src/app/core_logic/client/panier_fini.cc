#include "app/core_logic/client/panier_fini.h"

#include <cmath>

#include "app/core_logic/client/cagnotte.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/produit_somme.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

bool panier_reste_fini(std::span<const std::int32_t> refPanier, std::span<const std::int32_t> quantite,
                       std::int32_t nbLignes, LigneEnVue enVue, std::span<const std::int32_t> refArticles,
                       std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
                       float cagnotte) {
  if (!std::isfinite(cagnotte)) return false;
  float poidsTotal = 0;
  float volumeTotal = 0;
  float prixTotal = 0;
  for (std::int32_t i = 0; i < nbLignes; ++i) {
    const bool changee = i == enVue.indice;
    const std::int32_t ref = changee ? enVue.ref : refPanier[indice(i)];
    const std::int32_t q = changee ? enVue.quantite : quantite[indice(i)];
    const std::int32_t a = trouver_index_article(ref, refArticles, static_cast<std::int32_t>(refArticles.size()));
    if (a < 0) continue;
    const float p = poids[indice(a)];
    const float v = volume[indice(a)];
    const float u = prix[indice(a)];
    const float qf = static_cast<float>(q);
    // The recap's running totals, to the rounding: they are not the sums of the line values.
    poidsTotal = produitSommeReel(p, qf, poidsTotal);
    volumeTotal = produitSommeReel(v, qf, volumeTotal);
    prixTotal = produitSommeReel(u, qf, prixTotal);
    if (!std::isfinite(p * qf) || !std::isfinite(v * qf) || !std::isfinite(montant_ligne(u, q)) || !std::isfinite(poidsTotal) ||
        !std::isfinite(volumeTotal) || !std::isfinite(prixTotal)) {
      return false;
    }
  }
  return true;
}

}  // namespace chariot
