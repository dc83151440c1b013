// Checks chariot's "%.2f" writer against the C library's printf on tens of millions of values:
// floats spread over the whole range, money-like values, exact ties, random doubles of every
// magnitude. Run by bench/run.sh before timing, since the writer's fast path is what the benchmark
// times. Prints the first differences and exits 1 when there is one.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "app/core_logic/commun/format.h"

namespace {

std::uint64_t nbEcarts = 0;
std::uint64_t nbValeurs = 0;

void verifier(double v) {
  ++nbValeurs;
  char attendu[400];
  int n = std::snprintf(attendu, sizeof attendu, "%.2f", v);
  std::string_view a(attendu, static_cast<std::size_t>(n));
  if (a == "-0.00") a = "0.00";  // the writer's one deliberate difference: no "-0.00"
  char obtenu[chariot::TAILLE_MAX_REEL];
  std::string_view o(obtenu, chariot::ecrireReel(obtenu, v));
  if (a != o) {
    if (++nbEcarts <= 10) {
      std::printf("%a: printf %.*s, chariot %.*s\n", v, static_cast<int>(a.size()), a.data(),
                  static_cast<int>(o.size()), o.data());
    }
  }
}

}  // namespace

int main() {
  // Floats over their whole range, both signs, one bit pattern out of 401.
  for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32); b += 401) {
    float f;
    std::uint32_t b32 = static_cast<std::uint32_t>(b);
    std::memcpy(&f, &b32, sizeof f);
    verifier(static_cast<double>(f));
  }
  // Money: every hundredth up to 20 000, as a float and as a double, and half-hundredths.
  for (std::int32_t c = -100000; c <= 2000000; ++c) {
    verifier(static_cast<double>(static_cast<float>(c) / 100.0f));
    verifier(static_cast<double>(c) / 100.0);
    verifier((static_cast<double>(c) + 0.5) / 100.0);
  }
  // Exact binary fractions, among them every exact tie between two hundredths.
  for (int j = 0; j <= 12; ++j) {
    for (std::int64_t i = -(1 << 18); i <= (1 << 18); ++i) verifier(std::ldexp(static_cast<double>(i), -j));
  }
  // Random doubles: mantissas at every exponent around the edges of the exact path, and raw bits.
  std::mt19937_64 alea(20261222);
  for (int e = -80; e <= 12; ++e) {
    for (int i = 0; i < 20000; ++i) {
      std::uint64_t m = (alea() >> 11) | (std::uint64_t{1} << 52);
      verifier(std::ldexp(static_cast<double>(m), e - 52));
      verifier(-std::ldexp(static_cast<double>(m), e - 52));
    }
  }
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t b = alea();
    double d;
    std::memcpy(&d, &b, sizeof d);
    if (!std::isfinite(d)) continue;
    verifier(d);
  }
  for (double d :
       {0.0, -0.0, 5e-324, -5e-324, 0.005, 0.015, 0.025, 1e15, 9007199254740992.0, 7.2e16, 1e17, 1e300, -1e300}) {
    verifier(d);
  }
  std::printf("%%.2f writer: %" PRIu64 " values checked against printf, %" PRIu64 " differ\n", nbValeurs, nbEcarts);
  return nbEcarts == 0 ? 0 : 1;
}
