// The cart recap: one row per line, the totals, the client's kitty and the limit warnings.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/client/index_articles.h"

namespace chariot {

class Console;

// Prints the recap of cart lines 0 to nbLignes-1 on standard output. The running weight, volume
// and price grow line by line (TotauxPanier, as checkout works them out); at every line where one of
// them is strictly over its limit (chargeMax, volumeVehicule, then the budget when it is above 0)
// a warning with the excess at that line is kept, and the warnings follow an "Attention" line after
// the totals, all of them, in order. The kitty shown is that of the client `numClient`. The article
// of every cart line is the one `articles` gives for its reference: the first row holding it in the
// article columns, among whose filled rows every cart reference stands.
void affiche_recap_panier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                          const IndexArticles& articles, std::span<const float> poids, std::span<const float> volume,
                          std::span<const float> prix, std::span<const std::int32_t> quantite,
                          std::span<const float> cagnotte, float volumeVehicule, float chargeMax, float budget,
                          std::int32_t numClient, std::span<const std::int32_t> numClients, std::int32_t nbClients);

// The same, with an index of the article references `refArticles` made for this recap alone.
void affiche_recap_panier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                          std::span<const std::int32_t> refArticles, std::span<const float> poids,
                          std::span<const float> volume, std::span<const float> prix,
                          std::span<const std::int32_t> quantite, std::span<const float> cagnotte, float volumeVehicule,
                          float chargeMax, float budget, std::int32_t numClient,
                          std::span<const std::int32_t> numClients, std::int32_t nbClients);

}  // namespace chariot
