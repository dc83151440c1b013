/*
 * Checks valeur_article_valide twice: on a table of chosen floats, then float by float around
 * 0.005 against the text ecrireReel really produces, so the threshold and the written format
 * cannot drift apart unnoticed.
 */
#include "app/core_logic/responsable/valeur_article.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/core_logic/commun/format.h"

namespace chariot {
namespace {

std::string ecrite(float v) {
  char tampon[TAILLE_MAX_REEL];
  // The string is bounded by what ecrireReel returns, so the buffer needs no terminating zero.
  return std::string(tampon, ecrireReel(tampon, static_cast<double>(v)));
}

TEST(ValeurArticle, RefuseCeQueDeuxDecimalesEcriventZero) {
  struct Cas {
    float v;
    bool attendu;
  };
  const Cas cas[] = {
      {0.001f, false},
      {0.004f, false},
      // Typed 0.005, the float is 0.004999999888...: written 0.00.
      {0.005f, false},
      {std::nextafter(0.005f, 1.0f), true},
      {0.0051f, true},
      {0.01f, true},
      {0.0f, false},
      {-0.0f, false},
      {-1.0f, false},
      {std::numeric_limits<float>::denorm_min(), false},
      {std::numeric_limits<float>::max(), true},
  };
  for (const Cas& k : cas) EXPECT_EQ(valeur_article_valide(k.v), k.attendu) << k.v;
}

// Around the edge, a value is taken exactly when the article file would not write it 0.00.
TEST(ValeurArticle, SuitCeQueLeFichierEcrit) {
  float v = 0.005f;
  // Starts 64 floats below 0.005f, so the 128 values tried next lie on both sides of the edge.
  for (int i = 0; i < 64; ++i) v = std::nextafter(v, 0.0f);
  for (int i = 0; i < 128; ++i, v = std::nextafter(v, 1.0f)) {
    EXPECT_EQ(valeur_article_valide(v), ecrite(v) != "0.00") << ecrite(v);
  }
}

}  // namespace
}  // namespace chariot
