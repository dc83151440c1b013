// The cart's running totals, worked out once for the recap, the check that a cart stays finite and
// checkout's amount due, so that what is checked and paid is what the recap prints.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "app/core_logic/client/cagnotte.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/produit_somme.h"

namespace chariot {

// The article row of a cart line's reference: the first row holding it, the article columns
// searched whole (every cart reference stands among their filled rows); -1 when none does.
inline std::int32_t article_de_ligne(std::int32_t ref, std::span<const std::int32_t> refArticles) {
  return trouver_index_article(ref, refArticles, static_cast<std::int32_t>(refArticles.size()));
}

// What one line weighs, takes and costs: unit value × quantity, the quantity converted to float,
// each product rounded to float.
struct ValeursLigne {
  float poids;
  float volume;
  float montant;

  [[nodiscard]] bool finies() const { return std::isfinite(poids) && std::isfinite(volume) && std::isfinite(montant); }
};

// The running weight, volume and price of the cart, line by line in cart order, each grown by one
// fused multiply-add in float per line: they are not the sums of the line values.
class TotauxPanier {
 public:
  // Adds a line of `quantite` units of an article of these unit values; returns the line's values.
  ValeursLigne ajouter(float poidsUnitaire, float volumeUnitaire, float prixUnitaire, std::int32_t quantite) {
    const float q = static_cast<float>(quantite);
    poids_ = produitSommeReel(poidsUnitaire, q, poids_);
    volume_ = produitSommeReel(volumeUnitaire, q, volume_);
    prix_ = produitSommeReel(prixUnitaire, q, prix_);
    return {poidsUnitaire * q, volumeUnitaire * q, montant_ligne(prixUnitaire, quantite)};
  }

  [[nodiscard]] float poids() const { return poids_; }
  [[nodiscard]] float volume() const { return volume_; }
  [[nodiscard]] float prix() const { return prix_; }
  [[nodiscard]] bool finis() const { return std::isfinite(poids_) && std::isfinite(volume_) && std::isfinite(prix_); }

 private:
  float poids_ = 0;
  float volume_ = 0;
  float prix_ = 0;
};

}  // namespace chariot
