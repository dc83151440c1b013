#include "app/core_logic/commun/produit_somme.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace chariot {

namespace {

__extension__ using Entier128 = unsigned __int128;

// A finite non-zero double as m × 2^e, m an integer of at most 53 bits.
struct Decompose {
  std::uint64_t m;
  int e;
};

Decompose decomposer(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int champ = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (champ == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), champ - 1075};
}

// The position of the highest bit of v (not 0).
int hautBit(Entier128 v) {
  const auto haut = static_cast<std::uint64_t>(v >> 64);
  if (haut != 0) return 127 - std::countl_zero(haut);
  return 63 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// The double nearest to m × 2^e (m not 0), a tie to the even one, with the sign given.
double arrondir(Entier128 m, int e, bool negatif) {
  const int haut = hautBit(m);
  // The last bit kept: 53 bits below the highest one, but never below 2^-1074 (subnormals).
  int bas = haut - 52;
  if (e + bas < -1074) bas = -1074 - e;
  // Less than half of 2^-1074: a zero of the value's sign.
  if (bas > haut + 1) return negatif ? -0.0 : 0.0;
  std::uint64_t q;
  int exposant;
  if (bas <= 0) {
    q = static_cast<std::uint64_t>(m) << -bas;  // exact: at most 53 bits
    exposant = e + bas;
  } else {
    q = static_cast<std::uint64_t>(m >> bas);
    const Entier128 reste = m & ((Entier128{1} << bas) - 1);
    const Entier128 moitie = Entier128{1} << (bas - 1);
    if (reste > moitie || (reste == moitie && (q & 1) != 0)) ++q;
    exposant = e + bas;
    if (q == (std::uint64_t{1} << 53)) {  // rounded up to the next power of two
      q >>= 1;
      ++exposant;
    }
  }
  std::uint64_t bits;
  if (q < (std::uint64_t{1} << 52)) {
    bits = q;  // subnormal: the exponent is -1074 here
  } else if (exposant + 1075 >= 0x7ff) {
    bits = std::uint64_t{0x7ff} << 52;  // past the largest double
  } else {
    bits = (static_cast<std::uint64_t>(exposant + 1075) << 52) | (q - (std::uint64_t{1} << 52));
  }
  if (negatif) bits |= std::uint64_t{1} << 63;
  return std::bit_cast<double>(bits);
}

}  // namespace

double produitSommeDouble(double a, double b, double c) {
  // An infinite or NaN factor, or a zero one: the product is exact in double, so is the expression.
  if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0) return a * b + c;
  // A finite product never changes an infinite or NaN c, even past the largest double.
  if (!std::isfinite(c)) return c;

  // The exact product, then the exact sum, in 128-bit integers; one rounding at the end.
  const Decompose da = decomposer(a);
  const Decompose db = decomposer(b);
  const bool negatifP = std::signbit(a) != std::signbit(b);
  Entier128 p = Entier128{da.m} * db.m;  // at most 106 bits
  int eP = da.e + db.e;
  if (c == 0) return arrondir(p, eP, negatifP);

  const Decompose dc = decomposer(c);
  const bool negatifC = std::signbit(c);
  Entier128 k = dc.m;
  int eC = dc.e;
  // Both with their highest bit at 124: room for a carry above, and 71 bits or more below the 53
  // that are kept.
  auto normaliser = [](Entier128& m, int& e) {
    const int decalage = 124 - hautBit(m);
    m <<= decalage;
    e -= decalage;
  };
  normaliser(p, eP);
  normaliser(k, eC);
  // x, the larger in magnitude; y is brought to its exponent, and the bits it loses leave a 1 at
  // the bottom, far below the rounding place, so that the rounding still sees they were there.
  Entier128 x = p, y = k;
  int eX = eP, eY = eC;
  bool negatifX = negatifP;
  if (eC > eP || (eC == eP && k > p)) {
    x = k;
    y = p;
    eX = eC;
    eY = eP;
    negatifX = negatifC;
  }
  const int d = eX - eY;
  if (d >= 126) {
    y = 1;
  } else if (d > 0) {
    const bool perdu = (y & ((Entier128{1} << d) - 1)) != 0;
    y = (y >> d) | (perdu ? 1 : 0);
  }
  if (negatifP == negatifC) return arrondir(x + y, eX, negatifX);
  const Entier128 s = x - y;
  if (s == 0) return 0.0;  // an exact cancellation gives +0, as a sum rounded to nearest does
  return arrondir(s, eX, negatifX);
}

}  // namespace chariot
