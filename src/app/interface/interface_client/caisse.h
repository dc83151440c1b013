// Checkout: the amount due against the budget, what the card and the kitty allow, and the
// deduction from the kitty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace chariot {

class Console;

// Saves checkout's deduction before its success is told, for the session that knows the client
// file: the kitty in the file now, with the session's kitty operations and the deduction applied
// together, is written back at once.
class EnregistreurDeduction {
 public:
  enum class Issue {
    Enregistree,       // saved; `cagnotte` is the kitty as saved
    CagnotteUtilisee,  // the kitty in the file no longer covers it (another session spent it):
                       // nothing saved; `cagnotte` is the file's kitty with the session's credits
    ClientDisparu,     // the client's row is no longer in the file: nothing saved
    Impossible,        // the file cannot be saved (its own message already told): nothing saved
  };
  struct Bilan {
    Issue issue;
    float cagnotte;  // as Issue tells
  };
  [[nodiscard]] virtual Bilan enregistrer(float montant) = 0;

 protected:
  ~EnregistreurDeduction() = default;
};

// What checkout tells the session.
inline constexpr std::int32_t PAIEMENT_FAIT = 0;
// "Payement non effectué." was printed: the cart is not paid, so the kitty credits of its lines
// must not stay; the session puts the client's kitty back to what it was when he came in.
inline constexpr std::int32_t PAIEMENT_NON_EFFECTUE = -1;

// What checkout prints after the amount due and the budget, in order.
enum class MessageCaisse : std::uint8_t {
  Attention,               // "Attention : " and every line at which the running amount passed the budget
  SuspenduePasDePaiement,  // the budget passed, and a suspended card cannot help
  SuspenduePasDeCagnotte,  // a suspended card: the kitty cannot be used
  NonEffectue,             // "Payement non effectué."
  Cagnotte,                // the kitty's balance
  CagnotteTropPetite,      // the budget passed, and the kitty cannot cover the excess
  CagnotteSuffisante,      // the budget passed, and the kitty can cover the excess
};

// Which deduction dialogue follows the messages.
enum class DeductionProposee : std::uint8_t {
  Aucune,
  Simple,       // any amount of 0 or more
  AvecMinimum,  // at least the excess over the budget, or the cart is not paid
};

// What checkout does, given the card state, the budget (set when above 0), the amount due and the
// kitty. With no deduction, `paye` tells whether the cart is paid.
struct DecisionCaisse {
  std::array<MessageCaisse, 5> messages{};  // room for both kitty warnings, though they never meet
  std::size_t nbMessages = 0;
  DeductionProposee deduction = DeductionProposee::Aucune;
  bool paye = true;
  float minimum = 0;  // AvecMinimum: the amount due less the budget, in float

  [[nodiscard]] std::span<const MessageCaisse> suite() const { return std::span(messages).first(nbMessages); }
};

// Checkout's decision alone, all in single precision: a card whose state is not 0 never pays with
// the kitty, and leaves the cart unpaid when a budget is set and the amount due differs from it;
// an active card is shown its kitty and offered the plain deduction, or the deduction with a
// minimum when only the kitty can bring the amount due within the budget.
[[nodiscard]] DecisionCaisse deciderCaisse(std::int32_t etat, float budget, float aPayer, float cagnotte);

// Works out the amount due (one fused multiply-add in float per line, as the recap does), prints
// it and the budget when one is set (above 0), then prints what deciderCaisse decides and runs its
// deduction dialogue. An amount above the amount due is refused; in the
// deduction with a minimum a refused deduction leaves the cart unpaid ("Payement non effectué.").
// Returns PAIEMENT_NON_EFFECTUE when the payment was not made, else PAIEMENT_FAIT. Only the
// client's kitty may change, through deduire_cagnotte, which saves it with `enregistreur`.
[[nodiscard]] std::int32_t quitter_application(Console& c, std::span<const std::int32_t> refPanier,
                                               std::int32_t nbLignes, std::span<const std::int32_t> refArticles,
                                               std::span<const float> poids, std::span<const float> volume,
                                               std::span<const float> prix, std::span<const std::int32_t> quantite,
                                               std::span<float> cagnotte, float budget, std::int32_t numClient,
                                               std::span<const std::int32_t> numClients, std::int32_t nbClients,
                                               std::span<const std::int32_t> etat, EnregistreurDeduction& enregistreur);

// Results of deduire_cagnotte.
inline constexpr std::int32_t DEDUCTION_FAITE = 0;
inline constexpr std::int32_t CLIENT_INTROUVABLE = -1;
inline constexpr std::int32_t CAGNOTTE_INSUFFISANTE = -2;
inline constexpr std::int32_t DEDUCTION_NON_ENREGISTREE = -3;

// Takes `montant` out of the kitty of client `numClient`, or refuses with a red error on standard
// error when the client is not among the nbClients rows or his kitty is smaller than the amount
// (an amount equal to the kitty empties it). Passed those checks, the deduction is saved first
// (`enregistreur`); only then the green confirmation and the kitty as saved. When the file's kitty
// no longer covers it, the refusal for a kitty too small and a red line with what the kitty holds
// now (CAGNOTTE_INSUFFISANTE); when the row is gone, the refusal for a client not found
// (CLIENT_INTROUVABLE); when the file cannot be saved, nothing more than the save's own message
// (DEDUCTION_NON_ENREGISTREE). Then the session's kitty is as it was.
[[nodiscard]] std::int32_t deduire_cagnotte(Console& c, std::int32_t numClient,
                                            std::span<const std::int32_t> numClients, std::span<float> cagnotte,
                                            std::int32_t nbClients, float montant, EnregistreurDeduction& enregistreur);

}  // namespace chariot
