// The kitty arithmetic of the cart: what a line is worth, and how the kitty follows the lines.
//
// A line is worth TAUX_CAGNOTTE of its amount to the client's kitty. Every move of the kitty is
// k ← k + 0.1 × x, worked out in double precision as one fused multiply-add (a single rounding)
// and stored back in single precision: x is the line's amount when it comes in, minus its amount
// when it goes, minus the difference in amount when its quantity changes. Adding lines and then
// taking them out thus brings the kitty back to where it was, up to that last rounding.
#pragma once

#include <cstdint>

namespace chariot {

// The amount of a line: unit price times quantity, the quantity converted to float, the product
// rounded to float.
inline float montant_ligne(float prix, std::int32_t quantite) { return prix * static_cast<float>(quantite); }

// What a line of unit price `prix` loses in amount when it goes from `ancienne` to `nouvelle`
// units: (old - new) × price worked out in float (each quantity converted to float, the
// difference rounded, then the product rounded).
[[nodiscard]] float ecart_montant(float prix, std::int32_t ancienne, std::int32_t nouvelle);

// One move of the kitty by a cart change.
class MouvementCagnotte {
 public:
  // A line of `montant` comes into the cart: kitty + 0.1 × amount.
  static MouvementCagnotte credit(float montant) { return MouvementCagnotte(montant); }
  // A line of `montant` (its amount when it leaves) goes out: kitty - 0.1 × amount. Negating is
  // exact, so this is the one rounding of kitty - 0.1 × amount.
  static MouvementCagnotte debit(float montant) { return MouvementCagnotte(-montant); }
  // A line of unit price `prix` goes from `ancienne` to `nouvelle` units: kitty - 0.1 × d, with
  // d = ecart_montant(prix, ancienne, nouvelle).
  static MouvementCagnotte changementDeQuantite(float prix, std::int32_t ancienne, std::int32_t nouvelle) {
    return debit(ecart_montant(prix, ancienne, nouvelle));
  }

  // The kitty `cagnotte` after this move: the one place where the kitty is worked out.
  [[nodiscard]] float appliqueA(float cagnotte) const;

 private:
  explicit MouvementCagnotte(float ecart) : ecart_(ecart) {}
  float ecart_;  // x of k + 0.1 × x
};

}  // namespace chariot
