// Checkout: the amount due against the budget, what the card and the kitty allow, and the
// deduction from the kitty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace chariot {

class Console;

// What checkout comes to, from its decision to the save of the client file at the end of the
// session.
enum class IssueCaisse : std::uint8_t {
  Payee,     // the cart is paid, the kitty left to the end of the session's save
  NonPayee,  // "Payement non effectué.": none of the cart's kitty credits stay
  Deduite,   // paid with a deduction, saved at once with the cart's kitty credits
};

// What a deduction from the kitty comes to, from the session's own checks to its save.
enum class IssueDeduction : std::uint8_t {
  Deduite,               // saved with the cart's kitty credits
  ClientIntrouvable,     // refused: the client is not in the table, or no longer in the file
  CagnotteInsuffisante,  // refused: the kitty, in the table or in the file now, is too small
  NonEnregistree,        // not made: the client file could not be read again or written now (its
                         // message told); the end of the session tries its credits again
  Impossible,            // not made: the client file cannot be saved in this session (not read whole
                         // at the start, the lock refused, a kitty that would not be finite; its
                         // message told); the end of the session saves nothing either
};

// Saves checkout's deduction before its success is told, for the session that knows the client
// file: the kitty in the file now, with the session's kitty operations and the deduction applied
// together, is written back at once.
class EnregistreurDeduction {
 public:
  struct Bilan {
    IssueDeduction issue;
    float cagnotte;  // Deduite: the kitty as saved; CagnotteInsuffisante: the file's kitty with the
                     // session's credits
  };
  [[nodiscard]] virtual Bilan enregistrer(float montant) = 0;

 protected:
  ~EnregistreurDeduction() = default;
};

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
// kitty. With no deduction, `issue` is what checkout comes to: Payee or NonPayee.
struct DecisionCaisse {
  std::array<MessageCaisse, 5> messages{};  // room for both kitty warnings, though they never meet
  std::size_t nbMessages = 0;
  DeductionProposee deduction = DeductionProposee::Aucune;
  IssueCaisse issue = IssueCaisse::Payee;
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
// deduction dialogue. An amount above the amount due is refused; in the deduction with a minimum a
// deduction not made leaves the cart unpaid ("Payement non effectué."). Only the client's kitty
// may change, through deduire_cagnotte, which saves it with `enregistreur`.
[[nodiscard]] IssueCaisse quitter_application(Console& c, std::span<const std::int32_t> refPanier,
                                              std::int32_t nbLignes, std::span<const std::int32_t> refArticles,
                                              std::span<const float> poids, std::span<const float> volume,
                                              std::span<const float> prix, std::span<const std::int32_t> quantite,
                                              std::span<float> cagnotte, float budget, std::int32_t numClient,
                                              std::span<const std::int32_t> numClients, std::int32_t nbClients,
                                              std::span<const std::int32_t> etat, EnregistreurDeduction& enregistreur);

// Takes `montant` out of the kitty of client `numClient`, or refuses with a red error on standard
// error when the client is not among the nbClients rows (ClientIntrouvable) or his kitty is smaller
// than the amount (CagnotteInsuffisante; an amount equal to the kitty empties it). Passed those
// checks, the deduction is saved first (`enregistreur`); only then the green confirmation and the
// kitty as saved (Deduite). When the file's kitty no longer covers it, the refusal for a kitty too
// small and a red line with what the kitty holds now; when the row is gone, the refusal for a
// client not found; when the file cannot be saved, nothing more than the save's own message
// (NonEnregistree, Impossible). Then the session's kitty is as it was.
[[nodiscard]] IssueDeduction deduire_cagnotte(Console& c, std::int32_t numClient,
                                              std::span<const std::int32_t> numClients, std::span<float> cagnotte,
                                              std::int32_t nbClients, float montant,
                                              EnregistreurDeduction& enregistreur);

}  // namespace chariot
