#include "app/interface/interface_client/caisse.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core_logic/commun/tables.h"

#include "outils/console_fichiers.h"

namespace chariot {
namespace {

class Caisse : public ::testing::Test {
 protected:
  void SetUp() override {
    cl.numClient[0] = 3;
    cl.cagnotte[0] = 2.5f;
    cl.numClient[1] = 7;
    cl.cagnotte[1] = 4.5f;
    cl.nbClients = 2;
  }
  TableClients cl;
};

// Saves as a session alone would: the kitty as the session holds it, less the amount; or fails as
// told. What the screen held when the save was asked tells that nothing was printed before it.
struct EnregistreurDeTest final : EnregistreurDeduction {
  Issue issue = Issue::Enregistree;
  float cagnotteFichier = 0;  // the kitty given back when the file is found spent
  ConsoleFichiers* console = nullptr;
  std::string ecranAvant;
  int appels = 0;
  float vu = -1;
  float depart = 0;
  Issue enregistrer(float montant, float& cagnotte) override {
    ++appels;
    vu = montant;
    if (console != nullptr) ecranAvant = console->sortie() + console->erreur();
    cagnotte = issue == Issue::Enregistree ? depart - montant : cagnotteFichier;
    return issue;
  }
};

TEST_F(Caisse, ClientAbsentRefuseSansRienChanger) {
  ConsoleFichiers c("");
  EnregistreurDeTest e;
  deduire_cagnotte(*c, 12, cl.numClient, cl.cagnotte, cl.nbClients, 1.0f, e);
  EXPECT_EQ(e.appels, 0);
  EXPECT_EQ(c.erreur(), "\033[31mERREUR : Client non trouvé. Impossible de déduire la cagnotte.\033[0m\n ");
  EXPECT_EQ(c.sortie(), "");
  EXPECT_EQ(cl.cagnotte[0], 2.5f);
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
}

TEST_F(Caisse, UnMontantEgalALaCagnotteLaVide) {
  ConsoleFichiers c("");
  EnregistreurDeTest e;
  e.depart = 4.5f;
  e.console = &c;
  deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.5f, e);
  EXPECT_EQ(e.appels, 1);
  EXPECT_EQ(e.ecranAvant, "");  // saved before anything is told
  EXPECT_EQ(c.sortie(),
            "\033[32mMontant déduit de la cagnotte avec succès.\033[0m\n"
            "Il vous reste 0.00 euros dans votre cagnotte.\n");
  EXPECT_EQ(c.erreur(), "");
  EXPECT_EQ(cl.cagnotte[1], 0.0f);
  EXPECT_EQ(cl.cagnotte[0], 2.5f);
}

TEST_F(Caisse, UnCentimeDeTropEstRefuse) {
  ConsoleFichiers c("");
  EnregistreurDeTest e;
  deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.51f, e);
  EXPECT_EQ(c.erreur(), "\033[31mERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.\033[0m\n ");
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
  EXPECT_EQ(e.appels, 0);  // refused by the session's own checks: nothing to save
}

// The deduction passed the session's checks, but the file tells otherwise: no success is printed,
// and the session's kitty stays as it was.
TEST_F(Caisse, DeductionQueLeFichierRefuse) {
  using Issue = EnregistreurDeduction::Issue;
  const struct {
    Issue issue;
    std::int32_t resultat;
    std::string erreur;
  } cas[] = {
      {Issue::CagnotteUtilisee, CAGNOTTE_INSUFFISANTE,
       "\033[31mERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.\033[0m\n "
       "\033[31mLa cagnotte a été utilisée entre-temps par une autre session : elle ne contient plus que 1.25 "
       "euros.\033[0m\n"},
      {Issue::ClientDisparu, CLIENT_INTROUVABLE,
       "\033[31mERREUR : Client non trouvé. Impossible de déduire la cagnotte.\033[0m\n "},
      {Issue::Impossible, DEDUCTION_NON_ENREGISTREE, ""},  // the save has told why
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.resultat);
    ConsoleFichiers c("");
    (*c).alertesEnRouge(true);
    EnregistreurDeTest e;
    e.issue = k.issue;
    e.cagnotteFichier = 1.25f;
    EXPECT_EQ(deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.0f, e), k.resultat);
    EXPECT_EQ(e.vu, 4.0f);
    EXPECT_EQ(c.sortie(), "");
    EXPECT_EQ(c.erreur(), k.erreur);
    EXPECT_EQ(cl.cagnotte[1], 4.5f);
  }
}

}  // namespace
}  // namespace chariot
