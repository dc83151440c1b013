/*
 * Prints the article table row by row from four parallel columns, with weight, volume and price to
 * two decimals.
 */
#include "app/interface/interface_resp/liste_articles.h"

#include "app/core_logic/commun/console.h"

namespace chariot {

void affichArticles(Console& c, std::span<const std::int32_t> ref, std::span<const float> poids,
                    std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles) {
  c.afficher("\t Liste des articles\n\n");
  c.afficher("\t Ref\t Poids\t Volume\t Prix\n");
  // Each span must hold at least nbArticles entries; a count of 0 prints the heads alone.
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbArticles); ++i) {
    c.afficher("\t %d\t  %.2f\t  %.2f\t  %.2f\n\n", ref[i], poids[i], volume[i], prix[i]);
  }
}

}  // namespace chariot
