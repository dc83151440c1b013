// a × b + c rounded once, as std::fmaf and std::fma give it: the running totals of the recap and the
// checkout, and the kitty credits.
//
// std::fma lives in the C maths library, and the program needs nothing else from it: loading that
// library took longer than the rest of the program's start, and a sixth of its memory. These give
// the same bits (every input, zeros, infinities and NaNs included) with plain arithmetic.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace chariot {

// a × b + c with a single rounding to float, bit for bit std::fmaf(a, b, c).
inline float produitSommeReel(float a, float b, float c) {
  // The product of two floats is exact in double. The sum is rounded "to odd" (to the double whose
  // last bit is 1 when it is not exact), and a value rounded to odd with at least two bits more than
  // a float rounds to the nearest float as the exact value would.
  const double p = static_cast<double>(a) * static_cast<double>(b);
  const double cd = static_cast<double>(c);
  const double s = p + cd;
  // The exact error of that sum (Knuth's two-sum); NaN when the sum is not finite.
  const double v = s - p;
  const double e = (p - (s - v)) + (cd - v);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
  if (e != 0 && !std::isnan(e) && (bits & 1) == 0) {
    // Not exact, and s the even neighbour: the odd one is one step toward the exact sum.
    bits = (e > 0) == (s > 0) ? bits + 1 : bits - 1;
  }
  return static_cast<float>(std::bit_cast<double>(bits));
}

// a × b + c with a single rounding to double, bit for bit std::fma(a, b, c).
double produitSommeDouble(double a, double b, double c);

}  // namespace chariot
