#include "app/core_logic/commun/produit_somme.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace chariot {
namespace {

// Same bits; any NaN for a NaN.
template <class T>
bool meme(T a, T b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T, class Fma, class Notre>
void verifier(T a, T b, T c, Fma attendu, Notre obtenu, int& ecarts) {
  const T x = attendu(a, b, c);
  const T y = obtenu(a, b, c);
  if (!meme(x, y) && ++ecarts <= 5) {
    ADD_FAILURE() << std::hexfloat << a << " * " << b << " + " << c << ": fma " << x << ", here " << y;
  }
}

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();

TEST(ProduitSomme, DoubleCommeFmaSurLesCasLimites) {
  const double v[] = {0.0,
                      -0.0,
                      1.0,
                      -1.0,
                      0.1,
                      3.0,
                      0x1p-1074,
                      -0x1p-1074,
                      0x1p-1022,
                      0x1.fffffffffffffp-1023,
                      DBL_MAX,
                      -DBL_MAX,
                      0x1p1023,
                      0x1.0000000000001p0,
                      0x1.fffffffffffffp-1,
                      1e300,
                      1e-300,
                      INF,
                      -INF,
                      NAN_D};
  int ecarts = 0;
  for (double a : v) {
    for (double b : v) {
      for (double c : v) {
        verifier(
            a, b, c, [](double x, double y, double z) { return std::fma(x, y, z); }, produitSommeDouble, ecarts);
      }
    }
  }
  EXPECT_EQ(ecarts, 0);
  // A product 2^-78 above half a unit of 1: only the bits it has far below 1's last one tell that
  // 1 + a × b is past the middle and goes up.
  const double a = std::ldexp(1 + 0x1p-26, -53), b = 1 - (0x1p26 - 1) * 0x1p-52;
  EXPECT_EQ(produitSommeDouble(a, b, 1.0), 1 + 0x1p-52);
  EXPECT_EQ(produitSommeDouble(-a, b, -1.0), -1 - 0x1p-52);
  EXPECT_EQ(produitSommeDouble(a, b, -2.0), std::fma(a, b, -2.0));
}

TEST(ProduitSomme, ReelCommeFmafSurLesCasLimites) {
  const float v[] = {0.0f,      -0.0f,     1.0f,     -1.0f,         0.1f,           3.0f,        0x1p-149f, -0x1p-149f,
                     0x1p-126f, FLT_MAX,   -FLT_MAX, 0x1.000002p0f, 0x1.fffffep-1f, 16777216.0f, 1e30f,     1e-30f,
                     INFINITY,  -INFINITY, NAN};
  int ecarts = 0;
  for (float a : v) {
    for (float b : v) {
      for (float c : v) {
        verifier(
            a, b, c, [](float x, float y, float z) { return std::fmaf(x, y, z); }, produitSommeReel, ecarts);
      }
    }
  }
  EXPECT_EQ(ecarts, 0);
}

TEST(ProduitSomme, CommeFmaSurDesValeursTireesAuHasard) {
  std::mt19937_64 hasard(20261222);
  auto bitsDouble = [&] {
    for (;;) {
      const std::uint64_t b = hasard();
      double d;
      std::memcpy(&d, &b, sizeof d);
      if (std::isfinite(d)) return d;
    }
  };
  // A double of mantissa drawn at random and exponent between lo and hi.
  auto autour = [&](int lo, int hi) {
    const std::uint64_t m = (hasard() >> 11) | (std::uint64_t{1} << 52);
    const int e = lo + static_cast<int>(hasard() % static_cast<std::uint64_t>(hi - lo + 1));
    return (hasard() & 1 ? -1 : 1) * std::ldexp(static_cast<double>(m), e - 52);
  };
  auto fmaD = [](double x, double y, double z) { return std::fma(x, y, z); };
  auto fmaF = [](float x, float y, float z) { return std::fmaf(x, y, z); };
  int ecarts = 0;
  for (int i = 0; i < 100000; ++i) {
    verifier(bitsDouble(), bitsDouble(), bitsDouble(), fmaD, produitSommeDouble, ecarts);
    // Magnitudes close together, where cancellation and ties happen; near the subnormals; past
    // the largest double.
    const double a = autour(-4, 4), b = autour(-4, 4);
    verifier(a, b, -(a * b), fmaD, produitSommeDouble, ecarts);
    verifier(a, b, autour(-60, 8), fmaD, produitSommeDouble, ecarts);
    verifier(autour(-560, -500), autour(-560, -500), autour(-1074, -1000), fmaD, produitSommeDouble, ecarts);
    verifier(autour(500, 530), autour(490, 500), autour(1010, 1023), fmaD, produitSommeDouble, ecarts);
    // What the kitty computes: a tenth of a float amount added to a float balance.
    const auto montant = static_cast<float>(autour(-10, 20));
    const auto solde = static_cast<float>(autour(-10, 20));
    verifier(0.1, static_cast<double>(montant), static_cast<double>(solde), fmaD, produitSommeDouble, ecarts);

    std::uint32_t bits[3];
    float f[3];
    for (int k = 0; k < 3; ++k) {
      bits[k] = static_cast<std::uint32_t>(hasard());
      std::memcpy(&f[k], &bits[k], sizeof f[k]);
    }
    verifier(f[0], f[1], f[2], fmaF, produitSommeReel, ecarts);
    const auto g = static_cast<float>(a), h = static_cast<float>(b);
    verifier(g, h, -(g * h), fmaF, produitSommeReel, ecarts);
    verifier(g, h, static_cast<float>(autour(-30, 8)), fmaF, produitSommeReel, ecarts);
    verifier(static_cast<float>(autour(-80, -60)), static_cast<float>(autour(-80, -60)),
             static_cast<float>(autour(-149, -120)), fmaF, produitSommeReel, ecarts);
    // A product close to half a unit of c: the exact sum falls a hair from the middle of two
    // floats, where rounding twice would go wrong.
    const auto k = static_cast<float>(autour(-20, 20));
    const float moitie = (std::nextafter(std::fabs(k), INFINITY) - std::fabs(k)) / 2;
    const auto u = static_cast<float>(autour(-3, 3));
    verifier(u, moitie / u, k, fmaF, produitSommeReel, ecarts);
  }
  EXPECT_EQ(ecarts, 0);
}

}  // namespace
}  // namespace chariot
