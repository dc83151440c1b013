#include "app/core_logic/commun/lecteur.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace chariot {
namespace {

// A reader over the given bytes, from an unlinked temporary file.
class Octets {
 public:
  explicit Octets(const std::string& texte) {
    char modele[] = "/tmp/chariot-lecteur-XXXXXX";
    fd_ = mkstemp(modele);
    unlink(modele);
    EXPECT_EQ(write(fd_, texte.data(), texte.size()), static_cast<ssize_t>(texte.size()));
    lseek(fd_, 0, SEEK_SET);
    lecteur_ = std::make_unique<Lecteur>(fd_);
  }
  ~Octets() { close(fd_); }
  Lecteur& operator*() { return *lecteur_; }
  // What is left, up to the end.
  std::string reste() {
    std::string r, mot;
    Lecteur& l = *lecteur_;
    // The rest of the current line, then the following lines' words are enough for these checks.
    while (l.aDuTexte() || !l.finApresBlancs()) {
      if (l.lireMot(mot) != Lu::Oui) break;
      r += mot + "|";
    }
    return r;
  }

 private:
  int fd_ = -1;
  std::unique_ptr<Lecteur> lecteur_;
};

struct CasEntier {
  const char* texte;
  Lu attendu;
  std::int32_t valeur;
  const char* reste;  // the words left after the read, joined by '|'
};

TEST(Lecteur, EntierSuitLesReglesDeLaLectureFormateeDuC) {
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
    float v = -7;
    EXPECT_EQ((*o).lireReel(v), c.attendu) << c.texte;
    if (c.attendu == Lu::Oui) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
    EXPECT_EQ(o.reste(), c.reste) << c.texte;
  }
}

TEST(Lecteur, DoubleGardeLaDoublePrecision) {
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
  ASSERT_EQ((*o).lireEntier(v), Lu::Oui);
  EXPECT_EQ(v, 5);
  ASSERT_EQ((*o).ignorerLigne(), Lu::Oui);  // the line end after 5
  EXPECT_EQ((*o).ignorerLigne(), Lu::Fin);  // no line end before the end
}

}  // namespace
}  // namespace chariot
