#include "app/interface/interface_client/caisse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core_logic/commun/tables.h"
#include "outils/console_fichiers.h"
#include "outils/petites_tables.h"

namespace chariot {
namespace {

class Caisse : public ::testing::Test {
 protected:
  TableClients cl = deuxClients();
};

// Saves as a session alone would: the kitty as the session holds it, less the amount; or fails as
// told. What the screen held when the save was asked tells that nothing was printed before it.
struct EnregistreurDeTest final : EnregistreurDeduction {
  IssueDeduction issue = IssueDeduction::Deduite;
  float cagnotteFichier = 0;  // the kitty given back when the file is found spent
  ConsoleFichiers* console = nullptr;
  std::string ecranAvant;
  int appels = 0;
  float vu = -1;
  float depart = 0;
  Bilan enregistrer(float montant) override {
    ++appels;
    vu = montant;
    if (console != nullptr) ecranAvant = console->sortie() + console->erreur();
    return {issue, issue == IssueDeduction::Deduite ? depart - montant : cagnotteFichier};
  }
};

// The session's own checks of a deduction, and a deduction saved. "faute" names the slip each case
// catches.
TEST_F(Caisse, DeductionSelonLaCagnotteDeLaSession) {
  const std::string succesVide =
      "\033[32mMontant déduit de la cagnotte avec succès.\033[0m\n"
      "Il vous reste 0.00 euros dans votre cagnotte.\n";
  const struct {
    const char* faute;
    std::int32_t client;
    float montant;
    IssueDeduction resultat;
    int appels;  // saves asked: a refusal of the session's own asks none
    std::string sortie;
    std::string erreur;
    float cagnotte7;
  } cas[] = {
      {"absent client changes a kitty", 12, 1.0f, IssueDeduction::ClientIntrouvable, 0, "",
       "\033[31mERREUR : Client non trouvé. Impossible de déduire la cagnotte.\033[0m\n ", 4.5f},
      {"an amount equal to the kitty refused", 7, 4.5f, IssueDeduction::Deduite, 1, succesVide, "", 0.0f},
      {"a cent too many accepted", 7, 4.51f, IssueDeduction::CagnotteInsuffisante, 0, "",
       "\033[31mERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.\033[0m\n ", 4.5f},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    cl = deuxClients();
    ConsoleFichiers c("");
    EnregistreurDeTest e;
    e.depart = 4.5f;
    e.console = &c;
    EXPECT_EQ(deduire_cagnotte(*c, k.client, cl.numClient, cl.cagnotte, cl.nbClients, k.montant, e), k.resultat);
    EXPECT_EQ(e.appels, k.appels);
    EXPECT_EQ(e.ecranAvant, "");  // saved before anything is told
    EXPECT_EQ(c.sortie(), k.sortie);
    EXPECT_EQ(c.erreur(), k.erreur);
    EXPECT_EQ(cl.cagnotte[1], k.cagnotte7);
    EXPECT_EQ(cl.cagnotte[0], 2.5f);
  }
}

// Checkout's decision. "faute" names the slip each case catches; a budget of -1 is none.
TEST_F(Caisse, Decision) {
  using M = MessageCaisse;
  using D = DeductionProposee;
  const struct {
    const char* faute;
    std::int32_t etat;
    float budget;
    float aPayer;
    float cagnotte;
    std::vector<MessageCaisse> messages;
    DeductionProposee deduction;
    IssueCaisse issue;
  } cas[] = {
      {"a suspended card pays past the budget",
       1,
       20,
       30,
       50,
       {M::Attention, M::SuspenduePasDePaiement, M::NonEffectue},
       D::Aucune,
       IssueCaisse::NonPayee},
      {"a suspended card pays within the budget",
       1,
       20,
       10,
       50,
       {M::Attention, M::SuspenduePasDeCagnotte, M::NonEffectue},
       D::Aucune,
       IssueCaisse::NonPayee},
      {"a suspended card at the budget left unpaid",
       1,
       20,
       20,
       50,
       {M::SuspenduePasDeCagnotte},
       D::Aucune,
       IssueCaisse::Payee},
      {"a suspended card without budget left unpaid",
       1,
       -1,
       30,
       50,
       {M::SuspenduePasDeCagnotte},
       D::Aucune,
       IssueCaisse::Payee},
      {"a budget of 0 taken as set", 1, 0, 30, 50, {M::SuspenduePasDeCagnotte}, D::Aucune, IssueCaisse::Payee},
      {"state 2 taken as active", 2, -1, 30, 50, {M::SuspenduePasDeCagnotte}, D::Aucune, IssueCaisse::Payee},
      {"an active card without budget not offered the kitty",
       0,
       -1,
       30,
       5,
       {M::Cagnotte},
       D::Simple,
       IssueCaisse::Payee},
      {"the amount due equal to the budget warned", 0, 20, 20, 5, {M::Cagnotte}, D::Simple, IssueCaisse::Payee},
      {"a kitty short of the excess not told",
       0,
       20,
       30,
       5,
       {M::Cagnotte, M::Attention, M::CagnotteTropPetite},
       D::Simple,
       IssueCaisse::Payee},
      {"a kitty of exactly the excess given a minimum", 0, 20, 30, 10, {M::Cagnotte}, D::Simple, IssueCaisse::Payee},
      {"a kitty past the excess given no minimum",
       0,
       20,
       30,
       15,
       {M::Cagnotte, M::Attention, M::CagnotteSuffisante},
       D::AvecMinimum,
       IssueCaisse::Payee},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    const DecisionCaisse d = deciderCaisse(k.etat, k.budget, k.aPayer, k.cagnotte);
    EXPECT_EQ(std::vector<MessageCaisse>(d.suite().begin(), d.suite().end()), k.messages);
    EXPECT_EQ(d.deduction, k.deduction);
    EXPECT_EQ(d.issue, k.issue);
    if (d.deduction == D::AvecMinimum) {
      EXPECT_EQ(d.minimum, k.aPayer - k.budget);
    }
  }
}

// The deduction passed the session's checks, but the file tells otherwise: no success is printed,
// and the session's kitty stays as it was.
TEST_F(Caisse, DeductionQueLeFichierRefuse) {
  const struct {
    IssueDeduction issue;
    std::string erreur;
  } cas[] = {
      {IssueDeduction::CagnotteInsuffisante,
       "\033[31mERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.\033[0m\n "
       "\033[31mLa cagnotte a été utilisée entre-temps par une autre session : elle ne contient plus que 1.25 "
       "euros.\033[0m\n"},
      {IssueDeduction::ClientIntrouvable,
       "\033[31mERREUR : Client non trouvé. Impossible de déduire la cagnotte.\033[0m\n "},
      {IssueDeduction::NonEnregistree, ""},  // the save has told why
      {IssueDeduction::Impossible, ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.issue));
    ConsoleFichiers c("");
    (*c).alertesEnRouge(true);
    EnregistreurDeTest e;
    e.issue = k.issue;
    e.cagnotteFichier = 1.25f;
    EXPECT_EQ(deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.0f, e), k.issue);
    EXPECT_EQ(e.vu, 4.0f);
    EXPECT_EQ(c.sortie(), "");
    EXPECT_EQ(c.erreur(), k.erreur);
    EXPECT_EQ(cl.cagnotte[1], 4.5f);
  }
}

}  // namespace
}  // namespace chariot
