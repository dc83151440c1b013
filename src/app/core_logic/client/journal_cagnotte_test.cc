#include "app/core_logic/client/journal_cagnotte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "app/core_logic/client/cagnotte.h"

namespace chariot {
namespace {

bool memesBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Replayed on the kitty the session started from, the journal gives back, bit for bit, the kitty
// the cart operations left; on another starting kitty, the same operations in the same order.
TEST(JournalCagnotte, RejouerRefaitLesMemesCalculs) {
  std::mt19937 alea(2026);
  std::uniform_real_distribution<float> prix(0.0f, 500.0f);
  std::uniform_int_distribution<std::int32_t> quantite(0, 40);
  for (int session = 0; session < 500; ++session) {
    JournalCagnotte journal;
    const float depart = prix(alea) / 7.0f;
    const float autreDepart = prix(alea) / 3.0f;
    float k = depart, attendu = depart, autre = autreDepart;
    for (int op = 0; op < 60; ++op) {
      const float p = prix(alea);
      const std::int32_t q = quantite(alea), q2 = quantite(alea);
      const MouvementCagnotte m = op % 3 == 0   ? MouvementCagnotte::credit(montant_ligne(p, q))
                                  : op % 3 == 1 ? MouvementCagnotte::debit(montant_ligne(p, q))
                                                : MouvementCagnotte::changementDeQuantite(p, q, q2);
      journal.appliquer(k, m);
      attendu = m.appliqueA(attendu);
      autre = m.appliqueA(autre);
      ASSERT_TRUE(memesBits(k, attendu)) << "session " << session << ", operation " << op;
    }
    EXPECT_TRUE(memesBits(journal.rejouer(depart), k));
    EXPECT_TRUE(memesBits(journal.rejouer(autreDepart), autre));
  }
}

// What a save makes of the kitty in the file. "faute" names the slip each case catches.
TEST(JournalCagnotte, CagnotteAEnregistrer) {
  float session = 0;
  JournalCagnotte credit;  // one line of 10.00 came in: +1.00
  credit.appliquer(session, MouvementCagnotte::credit(10.0f));
  JournalCagnotte enorme;  // a credit that cannot be added to a kitty near the float limit
  enorme.appliquer(session, MouvementCagnotte::credit(3.0e38f));
  const float max = std::numeric_limits<float>::max();
  const struct {
    const char* faute;
    float fichier;
    const JournalCagnotte& journal;
    bool paye;
    float deduction;
    float attendu;
    DevenirCagnotte devenir;
  } cas[] = {
      {"credit not applied to the file's kitty", 5.0f, credit, true, 0.0f, 6.0f, DevenirCagnotte::Appliquee},
      {"unpaid cart keeps its credits", 5.0f, credit, false, 0.0f, 5.0f, DevenirCagnotte::RienApplique},
      {"unpaid cart deducts", 5.0f, credit, false, 6.0f, 5.0f, DevenirCagnotte::RienApplique},
      {"deduction not made", 5.0f, credit, true, 6.0f, 0.0f, DevenirCagnotte::Appliquee},
      {"deduction below 0 made, or credits kept without it", 2.0f, credit, true, 6.0f, 2.0f,
       DevenirCagnotte::DeductionRefusee},
      {"a hair below 0 (prints 0.00) refused", 4.996f, credit, true, 6.0f, 4.996f + 1.0f - 6.0f,
       DevenirCagnotte::Appliquee},
      {"0.01 below 0 accepted", 4.99f, credit, true, 6.0f, 4.99f, DevenirCagnotte::DeductionRefusee},
      {"non-finite kitty saved", max, enorme, true, 0.0f, max, DevenirCagnotte::NonFinie},
      {"non-finite kitty saved with a deduction", max, enorme, true, 1.0f, max, DevenirCagnotte::NonFinie},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    const CagnotteAEnregistrer r = cagnotteAEnregistrer(k.fichier, k.journal, k.paye, k.deduction);
    EXPECT_FLOAT_EQ(r.cagnotte, k.attendu);
    EXPECT_TRUE(std::isfinite(r.cagnotte));
    EXPECT_EQ(r.devenir, k.devenir);
  }
}

}  // namespace
}  // namespace chariot
