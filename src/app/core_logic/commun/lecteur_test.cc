#include "app/core_logic/commun/lecteur.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace chariot {
namespace {

// A reader over the given bytes, from an unlinked temporary file.
class Octets {
 public:
  explicit Octets(const std::string& texte) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char modele[] = "/tmp/chariot-lecteur-XXXXXX";
    fd_ = mkstemp(modele);
    // The name goes at once while the open descriptor keeps the bytes reachable; the file
    // disappears when the destructor closes it, even after a failed check.
    unlink(modele);
    EXPECT_EQ(write(fd_, texte.data(), texte.size()), static_cast<ssize_t>(texte.size()));
    // Writing left the shared file offset at the end; without this the first read would give Fin.
    lseek(fd_, 0, SEEK_SET);
    lecteur_ = std::make_unique<Lecteur>(fd_);
  }
  ~Octets() { close(fd_); }
  Lecteur& operator*() { return *lecteur_; }
  // What is left, up to the end.
  std::string reste() {
    // Uses the reader up, so it comes after the other checks. White space does not show in the
    // result: " .5 x" gives ".5|x|".
    std::string r, mot;
    Lecteur& l = *lecteur_;
    // The words left are enough for these checks.
    while (l.lireMot(mot) == Lu::Oui) r += mot + "|";
    return r;
  }

 private:
  int fd_ = -1;
  std::unique_ptr<Lecteur> lecteur_;
};

struct CasEntier {
  const char* texte;
  Lu attendu;
  // Compared only when attendu is Oui; a filler in the other rows.
  std::int32_t valeur;
  const char* reste;  // the words left after the read, joined by '|'
};

TEST(Lecteur, EntierSuitLesReglesDeLaLectureFormateeDuC) {
  // The limits differ by sign. 2147483648 does not set the overflow flag while digits are
  // gathered: negated it fits, left positive it is refused afterwards. 2147483649 sets the flag
  // and is refused with either sign. A refused number is still used up to its last digit, hence
  // the empty remainders.
  const CasEntier cas[] = {
      {"  \n\t 42\n", Lu::Oui, 42, ""},
      {"12abc\n", Lu::Oui, 12, "abc|"},
      {"3.9\n", Lu::Oui, 3, ".9|"},
      {"2.5 x\n", Lu::Oui, 2, ".5|x|"},
      {"-3\n", Lu::Oui, -3, ""},
      {"+7\n", Lu::Oui, 7, ""},
      {"-0\n", Lu::Oui, 0, ""},
      {"2147483647\n", Lu::Oui, 2147483647, ""},
      {"-2147483648\n", Lu::Oui, -2147483647 - 1, ""},
      {"2147483648\n", Lu::Non, 0, ""},
      {"-2147483649\n", Lu::Non, 0, ""},
      {"99999999999999999999999\n", Lu::Non, 0, ""},
      {"abc\n", Lu::Non, 0, "abc|"},
      {"-x\n", Lu::Non, 0, "x|"},
      {".5\n", Lu::Non, 0, ".5|"},
      {"", Lu::Fin, 0, ""},
      {" \n\n\t", Lu::Fin, 0, ""},
      {"17", Lu::Oui, 17, ""},
  };
  for (const CasEntier& c : cas) {
    Octets o(c.texte);
    std::int32_t v = 0;
    EXPECT_EQ((*o).lireEntier(v), c.attendu) << c.texte;
    if (c.attendu == Lu::Oui) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
    EXPECT_EQ(o.reste(), c.reste) << c.texte;
  }
}

struct CasReel {
  const char* texte;
  Lu attendu;
  float valeur;
  const char* reste;
};

TEST(Lecteur, ReelSuitLesReglesDeLaLectureFormateeDuC) {
  // What a failed read uses up matters here: "0x" loses both bytes, because the x cancels the 0 as
  // a digit and no hexadecimal digit follows, and "." loses its point, while "inf" is refused at
  // its first letter and stays whole.
  const CasReel cas[] = {
      {"1.5 kg\n", Lu::Oui, 1.5f, "kg|"},
      {"2,5\n", Lu::Oui, 2.0f, ",5|"},
      {".5\n", Lu::Oui, 0.5f, ""},
      {"-.5\n", Lu::Oui, -0.5f, ""},
      {"1.\n", Lu::Oui, 1.0f, ""},
      {"1E2\n", Lu::Oui, 100.0f, ""},
      {"2.5e-1x\n", Lu::Oui, 0.25f, "x|"},
      {"12e\n", Lu::Oui, 12.0f, ""},
      {"0x1.8p1\n", Lu::Oui, 3.0f, ""},
      {"0x1p3kg\n", Lu::Oui, 8.0f, "kg|"},
      {"0x\n", Lu::Non, 0, ""},
      {"007.5\n", Lu::Oui, 7.5f, ""},
      {"0.1\n", Lu::Oui, 0.1f, ""},  // rounded once, straight to single precision
      {"1e-50\n", Lu::Oui, 0.0f, ""},
      {"3.4028234e38\n", Lu::Oui, 3.4028234e38f, ""},
      {"1e39\n", Lu::Non, 0, ""},
      {"inf\n", Lu::Non, 0, "inf|"},
      {"nan\n", Lu::Non, 0, "nan|"},
      {".\n", Lu::Non, 0, ""},
      {"kg\n", Lu::Non, 0, "kg|"},
      {"", Lu::Fin, 0, ""},
  };
  for (const CasReel& c : cas) {
    Octets o(c.texte);
    // No row expects -7, so a read that answers Oui without storing is caught.
    float v = -7;
    EXPECT_EQ((*o).lireReel(v), c.attendu) << c.texte;
    if (c.attendu == Lu::Oui) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
    EXPECT_EQ(o.reste(), c.reste) << c.texte;
  }
}

TEST(Lecteur, DoubleGardeLaDoublePrecision) {
  // 1e-50 and 1e39 are the values that single precision turns into 0 and refuses; only 1e400 is
  // too large for a double.
  Octets o("0.1 1e-50 1e39 1e400\n");
  double v = 0;
  ASSERT_EQ((*o).lireDouble(v), Lu::Oui);
  EXPECT_EQ(v, 0.1);
  ASSERT_EQ((*o).lireDouble(v), Lu::Oui);
  EXPECT_EQ(v, 1e-50);
  ASSERT_EQ((*o).lireDouble(v), Lu::Oui);
  EXPECT_EQ(v, 1e39);
  EXPECT_EQ((*o).lireDouble(v), Lu::Non);
}

std::string fois(char c, std::size_t n) { return std::string(n, c); }

struct CasLong {
  const char* nom;
  std::string texte;     // the number, followed by " x" in the test
  double attenduDouble;  // what the C library reads it as (infinite: not a number here)
  float attenduFloat;
};

// Numbers far longer than what decides their rounding: each reads as the C library reads its whole
// text, and uses up the whole number.
TEST(Lecteur, UnNombreDeToutesLongueursArrondiCommeSonTexteEntier) {
  const double inf = HUGE_VAL;
  const float inff = HUGE_VALF;
  const double unPlus = std::nextafter(1.0, 2.0);
  const float unPlusF = std::nextafter(1.0f, 2.0f);
  // 1 + 2^-53 and 1 + 2^-24: halfway between 1 and the next double, the next float.
  const std::string milieuDouble = "1.00000000000000011102230246251565404236316680908203125";
  // A double holds this value exactly, so a float rounded by way of a double would lose a distant
  // final 1 and fall back to the tie, giving 1 instead of unPlusF.
  const std::string milieuFloat = "1.000000059604644775390625";
  // The reader keeps 800 digits and moves the exponent for the rest. For 1, a million zeros and
  // e-1000000, 999201 digits are dropped, so the exponent becomes -1000000 + 999201 = -799, and 1
  // with 799 zeros times 10^-799 is 1. A dropped digit other than 0 survives as one extra final 1,
  // which is what separates "just above the middle" from the exact tie.
  const CasLong cas[] = {
      {"0.1 suivi de milliers de zéros puis d'un 1", "0.1" + fois('0', 5000) + "1", 0.1, 0.1f},
      {"1 suivi d'un million de zéros, exposant -1000000", "1" + fois('0', 1000000) + "e-1000000", 1.0, 1.0f},
      {"un million de zéros après le point, puis 25", "0." + fois('0', 1000000) + "25e1000002", 25.0, 25.0f},
      {"un million de zéros en tête", fois('0', 1000000) + "1.5", 1.5, 1.5f},
      {"juste au-dessus du milieu, loin après le point", milieuDouble + fois('0', 3000) + "1", unPlus, 1.0f},
      {"exactement au milieu : au pair", milieuDouble + fois('0', 3000), 1.0, 1.0f},
      {"juste au-dessus du milieu des float", milieuFloat + fois('0', 3000) + "1", 1.000000059604644775390625, unPlusF},
      {"juste en dessous du milieu", "1.00000000000000011102230246251565404236316680908203124" + fois('9', 3000), 1.0,
       1.0f},
      {"exposant de 10 000 chiffres", "2e" + fois('0', 10000) + "3", 2000.0, 2000.0f},
      {"exposant immense", "1e" + fois('9', 5000), inf, inff},
      {"exposant immense négatif", "1e-" + fois('9', 5000), 0.0, 0.0f},
      {"partie entière de 400 chiffres", "1" + fois('0', 400), inf, inff},
      {"partie entière de 300 chiffres", "1" + fois('0', 300), 1e300, inff},
      {"sous-normal", "4.9406564584124654417656879286822137236505980" + fois('7', 2000) + "e-324",
       4.9406564584124654e-324, 0.0f},
      {"hexadécimal : 2000 zéros puis p-8000", "0x1" + fois('0', 2000) + "p-8000", 1.0, 1.0f},
      {"hexadécimal : au-dessus du milieu", "0x1.00000000000008" + fois('0', 3000) + "1", unPlus, 1.0f},
      {"hexadécimal : au milieu", "0x1.00000000000008" + fois('0', 3000), 1.0, 1.0f},
  };
  for (const CasLong& c : cas) {
    const std::string texte = c.texte + " x\n";
    // The C library on the whole text is the reference; the cases above say which way each goes.
    const double parC = std::strtod(c.texte.c_str(), nullptr);
    // Read from the text again, since narrowing parC would round twice.
    const float parCf = std::strtof(c.texte.c_str(), nullptr);
    EXPECT_EQ(parC, c.attenduDouble) << c.nom;
    EXPECT_EQ(parCf, c.attenduFloat) << c.nom;

    Octets od(texte);
    double d = -7;
    EXPECT_EQ((*od).lireDouble(d), std::isinf(parC) ? Lu::Non : Lu::Oui) << c.nom;
    if (!std::isinf(parC)) {
      EXPECT_EQ(d, parC) << c.nom;
    }
    EXPECT_EQ(od.reste(), "x|") << c.nom;

    Octets of(texte);
    float f = -7;
    EXPECT_EQ((*of).lireReel(f), std::isinf(parCf) ? Lu::Non : Lu::Oui) << c.nom;
    if (!std::isinf(parCf)) {
      EXPECT_EQ(f, parCf) << c.nom;
    }
    EXPECT_EQ(of.reste(), "x|") << c.nom;
  }
}

TEST(Lecteur, ZerosSigneGarde) {
  // With no significant digit the text is rebuilt as a bare 0 with its sign, whatever the
  // exponent. Since -0.0 == 0.0, only signbit can tell the two apart.
  Octets o("-" + fois('0', 100000) + ".000 0.000e99999999999999999999\n");
  double v = 1;
  ASSERT_EQ((*o).lireDouble(v), Lu::Oui);
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(std::signbit(v));
  ASSERT_EQ((*o).lireDouble(v), Lu::Oui);
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(std::signbit(v));
}

TEST(Lecteur, MotNeGardeQueLeDebutDemandeMaisLitLeMotEntier) {
  const std::string long_(200000, 'b');
  Octets o("abcdef ghi\n" + long_ + "c fin");
  std::string mot = "ancien";
  ASSERT_EQ((*o).lireMot(mot, 3), Lu::Oui);
  EXPECT_EQ(mot, "abc");
  // Keeping nothing still moves past "ghi"; otherwise the next read would start there.
  ASSERT_EQ((*o).lireMot(mot, 0), Lu::Oui);
  EXPECT_EQ(mot, "");
  ASSERT_EQ((*o).lireMot(mot, 21), Lu::Oui);  // over several fills of the buffer
  EXPECT_EQ(mot, std::string(21, 'b'));
  ASSERT_EQ((*o).lireMot(mot, 21), Lu::Oui);
  EXPECT_EQ(mot, "fin");
}

TEST(Lecteur, MotLitUnMotEntierQuelleQueSoitSaLongueur) {
  std::string long_(200000, 'a');
  Octets o("  \n mot1 mot2\n" + long_ + " fin");
  std::string mot;
  ASSERT_EQ((*o).lireMot(mot), Lu::Oui);
  EXPECT_EQ(mot, "mot1");
  ASSERT_EQ((*o).lireMot(mot), Lu::Oui);
  EXPECT_EQ(mot, "mot2");
  ASSERT_EQ((*o).lireMot(mot), Lu::Oui);
  EXPECT_EQ(mot, long_);
  ASSERT_EQ((*o).lireMot(mot), Lu::Oui);
  EXPECT_EQ(mot, "fin");
  EXPECT_EQ((*o).lireMot(mot), Lu::Fin);
}

TEST(Lecteur, LigneIgnoreJusquAuSautDeLigneInclus) {
  Octets o("reste de ligne\n5\nsans fin");
  std::int32_t v = 0;
  ASSERT_EQ((*o).ignorerLigne(), Lu::Oui);
  // The read stops at the line end after 5 without using it up.
  ASSERT_EQ((*o).lireEntier(v), Lu::Oui);
  EXPECT_EQ(v, 5);
  ASSERT_EQ((*o).ignorerLigne(), Lu::Oui);  // the line end after 5
  EXPECT_EQ((*o).ignorerLigne(), Lu::Fin);  // no line end before the end
}

// A source that gives its pieces in turn: bytes, or a read interrupted by a signal (EINTR, given as
// an empty piece), then the end (0). A reader that asks again after the end is counted; past a
// few such reads the source fails (EIO), so that a reader that would spin there stops.
class Morceaux final : public Lecteur::Source {
 public:
  explicit Morceaux(std::vector<std::string> morceaux) : morceaux_(std::move(morceaux)) {}
  ssize_t lire(void* tampon, std::size_t n) override {
    if (suivant_ < morceaux_.size()) {
      const std::string& m = morceaux_[suivant_++];
      if (m.empty()) {
        errno = EINTR;
        return -1;
      }
      const std::size_t k = std::min(n, m.size());
      std::memcpy(tampon, m.data(), k);
      return static_cast<ssize_t>(k);
    }
    if (++lecturesApresLaFin > 3) {
      errno = EIO;
      return -1;
    }
    return 0;
  }
  int lecturesApresLaFin = 0;

 private:
  std::vector<std::string> morceaux_;
  std::size_t suivant_ = 0;
};

// An interrupted read is read again; the end that follows one is the end, found once, and no
// error.
TEST(Lecteur, LectureInterrompuePuisFin) {
  const struct {
    const char* faute;
    std::vector<std::string> morceaux;
    std::vector<std::int32_t> entiers;
  } cas[] = {
      {"an interruption taken for the end", {"", "7\n", "", "8\n"}, {7, 8}},
      {"the end after an interruption taken for another interruption", {"12 ", ""}, {12}},
      {"the end straight after an interruption taken for another", {""}, {}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    Morceaux source(k.morceaux);
    Lecteur l(source);
    std::vector<std::int32_t> lus;
    std::int32_t v = 0;
    while (l.lireEntier(v) == Lu::Oui) lus.push_back(v);
    EXPECT_EQ(lus, k.entiers);
    EXPECT_EQ(l.lireEntier(v), Lu::Fin);
    EXPECT_EQ(source.lecturesApresLaFin, 1);
    EXPECT_FALSE(l.enErreur());
  }
}

}  // namespace
}  // namespace chariot
