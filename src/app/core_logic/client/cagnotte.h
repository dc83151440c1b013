// The kitty arithmetic of the cart: what a line is worth, and how the kitty follows the lines.
//
// A line is worth TAUX_CAGNOTTE of its amount to the client's kitty. Every change is worked out in
// double precision as one fused multiply-add (a single rounding) and stored back in single
// precision, so that adding lines and then taking them out brings the kitty back to where it was,
// up to that last rounding.
#pragma once

#include <cstdint>

namespace chariot {

// The amount of a line: unit price times quantity, the quantity converted to float, the product
// rounded to float.
float montant_ligne(float prix, std::int32_t quantite);

// The kitty after a line of `montant` comes into the cart: kitty + 0.1 × amount.
float crediter_cagnotte(float cagnotte, float montant);

// The kitty after a line of `montant` (its amount when it leaves) goes out: kitty - 0.1 × amount.
float debiter_cagnotte(float cagnotte, float montant);

// What a line of unit price `prix` loses in amount when it goes from `ancienne` to `nouvelle`
// units: (old - new) × price worked out in float (each quantity converted to float, the
// difference rounded, then the product rounded).
float ecart_montant(float prix, std::int32_t ancienne, std::int32_t nouvelle);

// The kitty after a line of unit price `prix` goes from `ancienne` to `nouvelle` units:
// kitty - 0.1 × d, with d = (old - new) × price worked out in float (each quantity converted to
// float, the difference rounded, then the product rounded).
float changer_quantite_cagnotte(float cagnotte, float prix, std::int32_t ancienne, std::int32_t nouvelle);

}  // namespace chariot
