#include "app/core_logic/commun/conversion_reel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace chariot {
namespace {

// Bit for bit, so that -0 and 0 differ.
template <class T>
bool memesBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void commeLaBibliothequeC(const std::string& texte) {
  const float f = std::strtof(texte.c_str(), nullptr);
  const double d = std::strtod(texte.c_str(), nullptr);
  EXPECT_TRUE(memesBits(convertirReel(texte.c_str()), f))
      << texte << ": strtof " << std::hexfloat << f << ", got " << convertirReel(texte.c_str());
  EXPECT_TRUE(memesBits(convertirDouble(texte.c_str()), d))
      << texte << ": strtod " << std::hexfloat << d << ", got " << convertirDouble(texte.c_str());
}

TEST(ConversionReel, CommeStrtofEtStrtodSurLesTextesDuLecteur) {
  for (const char* texte :
       {"1.5", "+2.25", "-3.75", "-0", "+0", "0.", ".5", "-.5", "007.5", "12.40", "0.1", "1E2", "2.5e-1", "1e+3",
        "0x1.8p1", "-0x1p-3", "0xA", "0x.8",
        // single precision: the top, past it, the smallest subnormal, below it
        "3.4028234e38", "3.4028235e38", "3.40282357e38", "1e39", "1.4e-45", "7e-46", "1e-50",
        // double precision
        "1.7976931348623157e308", "1.8e308", "4.9e-324", "2e-324", "1e400", "-1e400",
        // a tie between two floats, and just above it: a double rounding in between would go wrong
        "16777217", "16777217.000000001", "1.000000059604644775390625", "1.0000000596046447753906250000000001",
        "0.1000000000000000055511151231257827021181583404541015625",
        // more digits than 64 bits hold
        "123456789012345678901234567890", "0.000000000000000000000000000000000000001234567890123456789"}) {
    commeLaBibliothequeC(texte);
  }
}

TEST(ConversionReel, CommeStrtofEtStrtodSurDesTextesTiresAuHasard) {
  std::mt19937_64 hasard(20261222);
  char texte[96];
  // Decimal texts of every length and magnitude, and short ones such as amounts are typed.
  for (int i = 0; i < 100000; ++i) {
    const bool court = i % 2 == 0;
    std::string t = hasard() % 4 == 0 ? "-" : "";
    const int chiffres = 1 + static_cast<int>(hasard() % (court ? 10 : 24));
    const int point = static_cast<int>(hasard() % static_cast<std::uint64_t>(chiffres + 1));
    for (int k = 0; k < chiffres; ++k) {
      if (k == point) t += '.';
      t += static_cast<char>('0' + hasard() % 10);
    }
    if (hasard() % 2 == 0) {
      t += 'e';
      t += std::to_string(court ? static_cast<int>(hasard() % 31) - 15 : static_cast<int>(hasard() % 700) - 350);
    }
    commeLaBibliothequeC(t);
  }
  // The exact middle of two neighbouring floats, and that middle moved by one in its last digit.
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<std::uint32_t>(hasard() % 0x7f000000u);
    float bas;
    std::memcpy(&bas, &bits, sizeof bas);
    const double milieu = (static_cast<double>(bas) + static_cast<double>(std::nextafter(bas, INFINITY))) / 2;
    const int n = std::snprintf(texte, sizeof texte, "%.60e", milieu);
    std::string t(texte, static_cast<std::size_t>(n));
    commeLaBibliothequeC(t);
    const std::size_t dernier = t.find('e') - 1;
    t[dernier] = t[dernier] == '9' ? '8' : static_cast<char>(t[dernier] + 1);
    commeLaBibliothequeC(t);
  }
}

// Reals keep "." as their decimal point whatever the locale: a shop's terminal in French must not
// read the files' "2.50" as 2. Skipped where no locale with a comma is installed.
TEST(ConversionReel, LePointQuelleQueSoitLaLocale) {
  const char* avant = std::setlocale(LC_NUMERIC, nullptr);
  const std::string sauve = avant != nullptr ? avant : "C";
  bool trouvee = false;
  for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "fr_FR", "de_DE"}) {
    if (std::setlocale(LC_NUMERIC, nom) != nullptr) {
      trouvee = true;
      break;
    }
  }
  if (!trouvee) GTEST_SKIP() << "no locale whose decimal point is a comma";
  // Long enough for the slow path, and short enough for the fast one.
  const float long_ = convertirReel("0.1234567890123456789012345");
  const double longD = convertirDouble("0.1234567890123456789012345e1");
  const float court = convertirReel("2.5");
  std::setlocale(LC_NUMERIC, sauve.c_str());
  EXPECT_EQ(long_, 0.1234567890123456789012345f);
  EXPECT_EQ(longD, 1.234567890123456789012345);
  EXPECT_EQ(court, 2.5f);
}

}  // namespace
}  // namespace chariot
