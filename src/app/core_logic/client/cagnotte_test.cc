#include "app/core_logic/client/cagnotte.h"

#include <gtest/gtest.h>

namespace chariot {
namespace {

// Each case also names what a usual slip gives, to show that the case tells them apart.
struct CasMouvement {
  const char* quoi;
  float cagnotte;
  float montant;
  float attendu;
  float fautif;  // the result of the slip named in `quoi`
};

TEST(Cagnotte, CreditEtDebitSontUnSeulArrondiEnDoubleGardeEnFloat) {
  const CasMouvement credits[] = {
      // Four units at 2.50: the kitty rises by 1.00 exactly.
      {"a line of 10.00", 0.0f, 10.0f, 1.0f, 0.0f},
      // 0.1 × 10 is 1 + 2^-54 in double: the product rounded first is 1, and -1 + 1 gives 0.
      {"product rounded before the sum", -1.0f, 10.0f, 0x1p-54f, 0.0f},
      // Worked in float (0.1f × 20.01f + 1) the result is one float higher.
      {"worked in float", 1.0f, 20.01f, 0x1.8020c4p+1f, 0x1.8020c6p+1f},
  };
  for (const auto& k : credits) {
    EXPECT_NE(k.attendu, k.fautif) << k.quoi;
    EXPECT_EQ(MouvementCagnotte::credit(k.montant).appliqueA(k.cagnotte), k.attendu) << k.quoi;
  }

  const CasMouvement debits[] = {
      // The kitty credited with a line of 10.00 (1.0f) loses it again: 1 - (1 + 2^-54), not 0.
      {"product rounded before the sum", 1.0f, 10.0f, -0x1p-54f, 0.0f},
      {"a line of 10.00 from 3.50", 3.5f, 10.0f, 2.5f, 3.5f},
  };
  for (const auto& k : debits) {
    EXPECT_NE(k.attendu, k.fautif) << k.quoi;
    EXPECT_EQ(MouvementCagnotte::debit(k.montant).appliqueA(k.cagnotte), k.attendu) << k.quoi;
  }
}

struct CasQuantite {
  const char* quoi;
  float cagnotte;
  float prix;
  std::int32_t ancienne;
  std::int32_t nouvelle;
  float attendu;
  float fautif;
};

TEST(Cagnotte, ChangementDeQuantiteCalculeLEcartEnFloat) {
  const CasQuantite cas[] = {
      // 3 → 1 units at 2.00 lowers the kitty by 0.40, 1 → 3 raises it by 0.40 (the slip: no move).
      {"fewer units", 1.6f, 2.0f, 3, 1, 1.2f, 1.6f},
      {"more units", 1.2f, 2.0f, 1, 3, 1.6f, 1.2f},
      // d = -5 × 1.01f rounded to float is -0x1.433334p+2; the exact product would give one float
      // less at the end.
      {"product not rounded to float", 1.78f, 1.01f, 0, 5, 0x1.247ae2p+1f, 0x1.247aep+1f},
      // Each quantity is converted to float first: 2^24 + 1 reads as 2^24, and 2^24 - 1 units come
      // out, where the integer difference would give 2^24.
      {"difference taken on the integers", 0.0f, 1.0f, 16777217, 1, -1677721.5f, -1677721.625f},
      // 2^25 - 1 is no float: the difference rounds to 2^25.
      {"difference not rounded to float", 0.0f, 1.0f, 33554432, 1, -3355443.25f, -3355443.0f},
  };
  for (const auto& k : cas) {
    EXPECT_NE(k.attendu, k.fautif) << k.quoi;
    EXPECT_EQ(MouvementCagnotte::changementDeQuantite(k.prix, k.ancienne, k.nouvelle).appliqueA(k.cagnotte), k.attendu)
        << k.quoi;
  }
  // The same quantity again leaves the kitty exactly as it was.
  EXPECT_EQ(MouvementCagnotte::changementDeQuantite(7.25f, 4, 4).appliqueA(0x1.247ae2p+1f), 0x1.247ae2p+1f);
}

TEST(Cagnotte, MontantDeLigneEstLeProduitArrondiEnFloat) {
  // 9 × 1.02f is 9.179999828338623 exactly, which float cannot hold.
  EXPECT_EQ(montant_ligne(1.02f, 9), 0x1.25c29p+3f);
  EXPECT_EQ(montant_ligne(7.25f, 0), 0.0f);
  // Quantities beyond 2^24 are converted to float first: 16777217 reads as 16777216.
  EXPECT_EQ(montant_ligne(1.0f, 16777217), 16777216.0f);
}

}  // namespace
}  // namespace chariot
