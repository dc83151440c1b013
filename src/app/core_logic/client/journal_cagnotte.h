// The kitty operations of one client session, kept in order.
//
// A client session changes nothing in the client table but its own client's kitty. Another
// session may change that kitty meanwhile (a checkout at another terminal), so the session does
// not write back the kitty it holds: it applies its own operations again, in order and with the
// same arithmetic, to the kitty as the file holds it at checkout and at the save.
//
// Every cart operation moves the kitty by k <- k + 0.1 × x, one fused rounding (cagnotte.h): x is
// the line's amount when a line comes in, minus its amount when it goes, minus the difference in
// amount when its quantity changes. The journal keeps those x, 4 bytes an operation.
#pragma once

#include <cstdint>
#include <vector>

namespace chariot {

class JournalCagnotte {
 public:
  // Each applies one cart operation to the kitty `k`, notes it, and returns the new kitty: the
  // same results as crediter_cagnotte, debiter_cagnotte and changer_quantite_cagnotte.
  float crediter(float k, float montant);
  float debiter(float k, float montant);
  float changerQuantite(float k, float prix, std::int32_t ancienne, std::int32_t nouvelle);

  // The kitty `depart` after every operation noted, in order.
  float rejouer(float depart) const;

 private:
  float appliquer(float k, float x);

  std::vector<float> ecarts_;
};

// What becomes of the session's kitty operations when they meet the file's kitty at a save.
enum class DevenirCagnotte {
  Appliquee,         // every operation applied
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
CagnotteAEnregistrer cagnotteAEnregistrer(float fichier, const JournalCagnotte& journal, bool paye, float deduction);

}  // namespace chariot
