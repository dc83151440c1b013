// The kitty operations of one client session, kept in order.
//
// A client session changes nothing in the client table but its own client's kitty. Another
// session may change that kitty meanwhile (a checkout at another terminal), so the session does
// not write back the kitty it holds: it applies its own operations again, in order and with the
// same arithmetic, to the kitty as the file holds it at checkout and at the save.
//
// Every cart operation is one MouvementCagnotte (cagnotte.h), kept by the journal. A cart change
// moves the kitty only through the journal, which applies the move to the column's entry and notes
// it in the same step.
#pragma once

#include <vector>

#include "app/core_logic/client/cagnotte.h"

namespace chariot {

class JournalCagnotte {
 public:
  // Applies `m` to the kitty `cagnotte` (the client's entry of the column) and notes it. A change
  // the cart dialogue may refuse is checked there first, on m.appliqueA(cagnotte): the same kitty,
  // worked out by the same arithmetic.
  void appliquer(float& cagnotte, MouvementCagnotte m) {
    cagnotte = m.appliqueA(cagnotte);
    mouvements_.push_back(m);
  }

  // The kitty `depart` after every operation noted, in order.
  [[nodiscard]] float rejouer(float depart) const;

 private:
  std::vector<MouvementCagnotte> mouvements_;
};

// What becomes of the session's kitty operations when they meet the file's kitty at a save.
enum class DevenirCagnotte {
  Appliquee,         // every operation applied
  RienApplique,      // the cart is not paid: none of its operations stay
  NonFinie,          // the result would not be a finite number: none applied
  DeductionRefusee,  // the deduction would take the kitty below 0: none applied
};

// The kitty to save and what became of the session's operations.
struct CagnotteAEnregistrer {
  float cagnotte;
  DevenirCagnotte devenir;
};

// The kitty to save, from `fichier` (the kitty in the file now): the journal's operations, then a
// deduction of `deduction` (0 for none), unless the cart was not paid (`paye` false: none of
// them). A result that is not finite leaves `fichier`; a deduction that would leave a kitty below
// 0 as printed ("%.2f" of -0.01 or less) leaves `fichier` too, since it is made with the credits
// or not at all.
[[nodiscard]] CagnotteAEnregistrer cagnotteAEnregistrer(float fichier, const JournalCagnotte& journal, bool paye,
                                                        float deduction);

}  // namespace chariot
