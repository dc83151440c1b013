#include "app/core_logic/commun/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

namespace chariot {
namespace {

std::string reel(double v) {
  char b[TAILLE_MAX_REEL];
  return std::string(b, ecrireReel(b, v));
}

TEST(Format, EcrireReelArrondiCommePrintf) {
  const double cas[] = {0.0,  1.0,   2.675, 0.125, 0.375,  1.005, static_cast<double>(2.999f),
                        0.1f, 1e10,  -0.005, -3.5,  123.456, static_cast<double>(FLT_MAX),
                        DBL_MAX, static_cast<double>(0.1f) * 3};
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
