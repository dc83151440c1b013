#include "app/core_logic/commun/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace chariot {
namespace {

std::string reel(double v) {
  char b[TAILLE_MAX_REEL];
  return std::string(b, ecrireReel(b, v));
}

TEST(Format, EcrireReelArrondiCommePrintf) {
  const double cas[] = {0.0,
                        1.0,
                        2.675,
                        0.125,
                        0.375,
                        1.005,
                        static_cast<double>(2.999f),
                        0.1f,
                        1e10,
                        -0.005,
                        -3.5,
                        123.456,
                        static_cast<double>(FLT_MAX),
                        DBL_MAX,
                        static_cast<double>(0.1f) * 3};
  for (double v : cas) {
    char attendu[400];
    std::snprintf(attendu, sizeof attendu, "%.2f", v);
    EXPECT_EQ(reel(v), attendu) << v;
  }
}

TEST(Format, EcrireReelPasDeMoinsZero) {
  // What the kitty arithmetic leaves after a credit and its debit: no debt to show.
  for (double v : {-0.0, -1.4e-17, -0.004, -0.00499}) EXPECT_EQ(reel(v), "0.00") << v;
  EXPECT_EQ(reel(-0.005), "-0.01");  // a real hundredth is shown
}

// The values of a slice around the hard cases of a two-decimal writer: every half cent (a tie only
// when it is exact), the powers of ten, the place where floats stop holding fractions (2^24), and
// the edges of the writer's exact path (2^53 to 2^58); each with its neighbours, both signs, as a
// double and as a float. About a million values.
template <class F>
void pourChaqueValeurDifficile(F&& f) {
  // Each value `centre` and its neighbours up to `pas` steps of one unit in the last place.
  auto autour = [&](double centre, int pas) {
    double d = centre;
    float g = static_cast<float>(centre);
    for (int i = 0; i < pas; ++i) {
      d = std::nextafter(d, -INFINITY);
      g = std::nextafter(g, -INFINITY);
    }
    for (int i = -pas; i <= pas; ++i) {
      for (double v : {d, static_cast<double>(g)}) {
        f(v);
        f(-v);
      }
      d = std::nextafter(d, INFINITY);
      g = std::nextafter(g, INFINITY);
    }
  };
  for (int c = 0; c < 20000; ++c) autour((c + 0.5) / 100, 2);  // half cents up to 200
  for (int n = 0; n < 5000; ++n) {                             // the exact ties: n + 1/8, 3/8, 5/8, 7/8
    for (int huitiemes = 1; huitiemes < 8; huitiemes += 2) autour(n + huitiemes / 8.0, 1);
  }
  for (int k = -3; k <= 17; ++k) autour(std::pow(10.0, k), 2000);
  autour(0x1p24, 10000);
  for (int k = -20000; k <= 20000; ++k) f(0x1p24 + k / 256.0);  // the hundredths beside 2^24, in double
  for (int e = 53; e <= 58; ++e) autour(std::ldexp(1.0, e), 3000);
}

TEST(Format, EcrireReelCommeSnprintfAutourDesCasDifficiles) {
  std::int64_t valeurs = 0;
  std::int64_t ecarts = 0;
  pourChaqueValeurDifficile([&](double v) {
    ++valeurs;
    char attendu[TAILLE_MAX_REEL];
    std::string_view a(attendu, static_cast<std::size_t>(std::snprintf(attendu, sizeof attendu, "%.2f", v)));
    if (a == "-0.00") a = "0.00";
    char obtenu[TAILLE_MAX_REEL];
    const std::string_view o(obtenu, ecrireReel(obtenu, v));
    if (o != a && ++ecarts <= 5) ADD_FAILURE() << std::hexfloat << v << ": snprintf " << a << ", writer " << o;
  });
  EXPECT_EQ(ecarts, 0) << "out of " << valeurs;
}

// What snprintf writes for "%.2f", but "0.00" for "-0.00", as the writer does.
std::string reelSelonSnprintf(double v) {
  char b[TAILLE_MAX_REEL];
  std::string r(b, static_cast<std::size_t>(std::snprintf(b, sizeof b, "%.2f", v)));
  return r == "-0.00" ? "0.00" : r;
}

// A row written in one pass (ecrireFormat, the way the screen's rows go into its buffer) into
// exactly the room its format promises: a sanitized build stops at a byte written past it.
template <class R>
std::string ligneEnUnePasse(std::int32_t n, R v, std::string_view mot) {
  static constexpr FormatDe<std::int32_t, R, R, std::string_view> f = "%d\t %.2f\t %.2f%%|%s\n";
  const std::size_t taille = f.tailleMax(n, v, -v, mot);
  const auto place = std::make_unique<char[]>(taille);
  const char* fin =
      detail::ecrireFormat(place.get(), f.texte(), {Argument(n), Argument(v), Argument(-v), Argument(mot)});
  EXPECT_LE(static_cast<std::size_t>(fin - place.get()), taille);
  return std::string(static_cast<const char*>(place.get()), fin);
}

TEST(Format, EcrireFormatCommeSnprintfAutourDesCasDifficiles) {
  std::int64_t ecarts = 0;
  std::int32_t n = -2147483647 - 1;
  pourChaqueValeurDifficile([&](double v) {
    n = n / 3 + 1234567;  // integers of every length and both signs
    char attendu[2 * TAILLE_MAX_REEL + 64];
    std::snprintf(attendu, sizeof attendu, "%d\t %s\t %s%%|%s\n", n, reelSelonSnprintf(v).c_str(),
                  reelSelonSnprintf(-v).c_str(), "mot");
    std::string obtenu = ligneEnUnePasse(n, v, "mot");
    // A value of a float also goes through the room of a float.
    const float f = static_cast<float>(v);
    if (obtenu == attendu && static_cast<double>(f) == v) obtenu = ligneEnUnePasse(n, f, "mot");
    if (obtenu != attendu && ++ecarts <= 5)
      ADD_FAILURE() << std::hexfloat << v << ": snprintf " << attendu << ", writer " << obtenu;
  });
  EXPECT_EQ(ecarts, 0);
}

TEST(Format, LaPlaceDUnReelSuffitAuxPlusLongs) {
  EXPECT_EQ(reel(-FLT_MAX).size(), TAILLE_MAX_REEL_FLOTTANT);
  EXPECT_EQ(ligneEnUnePasse(-2147483647 - 1, -FLT_MAX, ""),
            "-2147483648\t " + reelSelonSnprintf(-FLT_MAX) + "\t " + reelSelonSnprintf(FLT_MAX) + "%|\n");
  EXPECT_EQ(
      ligneEnUnePasse(7, -DBL_MAX, std::string(5000, 'x')),
      "7\t " + reelSelonSnprintf(-DBL_MAX) + "\t " + reelSelonSnprintf(DBL_MAX) + "%|" + std::string(5000, 'x') + "\n");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ligneEnUnePasse(0, nan, "a"), "0\t " + reelSelonSnprintf(nan) + "\t " + reelSelonSnprintf(-nan) + "%|a\n");
}

TEST(Format, FormaterRemplaceChaqueConversionDansLOrdre) {
  Texte t;
  t.ecrire("\t %d\t  %.2f|%s|%%|%d\n", std::int32_t{-2147483647 - 1}, 2.5f, "mot", std::int32_t{42});
  EXPECT_EQ(t.contenu(), "\t -2147483648\t  2.50|mot|%|42\n");
  Texte sansConversion;
  sansConversion.ecrire("Au revoir !\n");
  EXPECT_EQ(sansConversion.contenu(), "Au revoir !\n");
}

}  // namespace
}  // namespace chariot
