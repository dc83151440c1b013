#include "app/core_logic/client/panier_fini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/core_logic/commun/tables.h"

namespace chariot {
namespace {

struct Ligne {
  std::int32_t ref;
  std::int32_t quantite;
};

struct Cas {
  const char* quoi;
  std::vector<Ligne> panier;  // the lines the cart holds before the change
  LigneEnVue enVue;           // the changed line; at the count of the lines above, an added one
  float cagnotte;             // the kitty after the change
  bool attendu;
};

// The largest float is (2^24 - 1) × 2^104; a sum rounds to infinity from (2^24 - 1/2) × 2^104 on.
class PanierFini : public ::testing::Test {
 protected:
  void SetUp() override {
    article(1, 1, 1, 3e38f);
    article(2, 3e38f, 1, 1);
    article(3, 1, 3e38f, 1);
    article(4, 1, 1, 1e38f);
    article(5, 1, 1, 0x1p103f);
    // 19 units: 2^128 - 2^104 - 2^100, a line that rounds to the largest float.
    article(6, 1, 1, 14128181.0f * 0x1p100f);
    article(7, 1, 1, 0x1p102f);
    // 37 units: 2^128 - 2^104 + 2^102, a line that rounds to the largest float too.
    article(8, 1, 1, 1813753.0f * 0x1p102f);
    article(9, 0.001f, 0.001f, 0.01f);
  }
  void article(std::int32_t ref, float poids, float volume, float prix) {
    auto i = static_cast<std::size_t>(a.nbArticles++);
    a.ref[i] = ref;
    a.poids[i] = poids;
    a.volume[i] = volume;
    a.prix[i] = prix;
  }
  bool verifier(const Cas& k) {
    Panier p;
    for (const Ligne& l : k.panier) {
      p.ref[static_cast<std::size_t>(p.nbLignes)] = l.ref;
      p.quantite[static_cast<std::size_t>(p.nbLignes)] = l.quantite;
      ++p.nbLignes;
    }
    const std::int32_t nbLignes = std::max(p.nbLignes, k.enVue.indice + 1);
    return panier_reste_fini(p.ref, p.quantite, nbLignes, k.enVue, a.ref, a.poids, a.volume, a.prix, k.cagnotte);
  }

  TableArticles a;
};

TEST_F(PanierFini, RefuseToutCeQuiDepasseUnFloat) {
  const Cas cas[] = {
      {"3e38 x 10: the amount", {}, {0, 1, 10}, 0, false},
      {"the weight alone", {}, {0, 2, 2}, 0, false},
      {"the volume alone", {}, {0, 3, 2}, 0, false},
      {"the running price, each line finite", {{1, 1}}, {1, 4, 1}, 0, false},
      {"the running weight, each line finite", {{2, 1}}, {1, 2, 1}, 0, false},
      {"the running volume, each line finite", {{3, 1}, {4, 1}}, {2, 3, 1}, 0, false},
      // Summing the rounded lines gives 2^128 - 2^104 + 2^102, which rounds back to the largest
      // float; the fused sum of the recap is 2^128 - 2^104 + 2^103, which rounds to infinity.
      {"a fused running total, where the sum of the lines is finite", {{7, 1}}, {1, 8, 37}, 0, false},
      {"the changed quantity, not the one the line holds", {{1, 1}, {9, 1}}, {0, 1, 2}, 0, false},
      {"the kitty", {}, {0, 4, 1}, INFINITY, false},
      {"a kitty that is not a number", {}, {0, 4, 1}, NAN, false},
  };
  for (const Cas& k : cas) EXPECT_FALSE(verifier(k)) << k.quoi;
}

TEST_F(PanierFini, GardeLesGrandesValeursFinies) {
  const Cas cas[] = {
      {"3e38 x 1", {}, {0, 1, 1}, 3e37f, true},
      {"3e38 x 0", {}, {0, 1, 0}, 0, true},
      {"the largest quantity of a small article", {}, {0, 9, 2147483647}, 0, true},
      // 2^103, then a line 2^100 short of the largest float: the fused sum is 7 × 2^100 past it
      // and rounds back to it, where the sum of the rounded lines (the largest float plus 2^103,
      // a tie) and the exact sum (past the largest float) would refuse.
      {"a fused running total that rounds back to the largest float", {{5, 1}}, {1, 6, 19}, 0, true},
      // A quantity brought back down: the one the line holds would overflow.
      {"the changed quantity, down", {{1, 10}, {9, 1}}, {0, 1, 1}, 0, true},
      // A line whose reference is not an article counts for nothing, as in the recap.
      {"a line of no article", {{99, 2147483647}}, {1, 4, 1}, 0, true},
  };
  for (const Cas& k : cas) EXPECT_TRUE(verifier(k)) << k.quoi;
}

// The same two lines in the other order: the big line first rounds to the largest float, and
// 2^103 more is a tie that rounds to infinity.
TEST_F(PanierFini, LesTotauxCourentDansLOrdreDuPanier) {
  EXPECT_TRUE(verifier({"2^103 first", {{5, 1}}, {1, 6, 19}, 0, true}));
  EXPECT_FALSE(verifier({"2^103 last", {{6, 19}}, {1, 5, 1}, 0, false}));
}

}  // namespace
}  // namespace chariot
