// Whether a cart, as a change would leave it, keeps every value it shows and saves finite.
//
// A kitty that overflows single precision is written "inf" in the client file, which the loader
// then refuses: the client is locked out. So a change of the cart is refused when any value the
// recap, the checkout or the client file would work out from it is no longer a finite float.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

// One cart line as a change would leave it: line `indice` holding `quantite` units of `ref`.
struct LigneEnVue {
  std::int32_t indice;
  std::int32_t ref;
  std::int32_t quantite;
};

// True when, over cart lines 0 to nbLignes-1 (line `enVue.indice` read as `enVue`, the others as
// `refPanier` and `quantite` hold them; nbLignes counts the lines as the change leaves them, so an
// added line has the index of the count before it), every line's weight, volume and amount (unit
// value × quantity, the quantity converted to float, the product rounded to float), every running
// weight, volume and price as the recap works them out (one fused multiply-add in float per line,
// in cart order), and `cagnotte`, the client's kitty after the change, are finite floats. Lines
// are looked up over the whole article columns, as the recap does, and a line whose reference is
// not there counts for nothing.
[[nodiscard]] bool panier_reste_fini(std::span<const std::int32_t> refPanier, std::span<const std::int32_t> quantite,
                                     std::int32_t nbLignes, LigneEnVue enVue, std::span<const std::int32_t> refArticles,
                                     std::span<const float> poids, std::span<const float> volume,
                                     std::span<const float> prix, float cagnotte);

}  // namespace chariot
