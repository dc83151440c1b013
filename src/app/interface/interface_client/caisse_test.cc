#include "app/interface/interface_client/caisse.h"

#include <gtest/gtest.h>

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

TEST_F(Caisse, ClientAbsentRefuseSansRienChanger) {
  ConsoleFichiers c("");
  deduire_cagnotte(*c, 12, cl.numClient, cl.cagnotte, cl.nbClients, 1.0f);
  EXPECT_EQ(c.erreur(), "\033[31mERREUR : Client non trouvé. Impossible de déduire la cagnotte.\033[0m\n ");
  EXPECT_EQ(c.sortie(), "");
  EXPECT_EQ(cl.cagnotte[0], 2.5f);
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
}

TEST_F(Caisse, UnMontantEgalALaCagnotteLaVide) {
  ConsoleFichiers c("");
  deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.5f);
  EXPECT_EQ(c.sortie(),
            "\033[32mMontant déduit de la cagnotte avec succès.\033[0m\n"
            "Il vous reste 0.00 euros dans votre cagnotte.\n");
  EXPECT_EQ(c.erreur(), "");
  EXPECT_EQ(cl.cagnotte[1], 0.0f);
  EXPECT_EQ(cl.cagnotte[0], 2.5f);
}

TEST_F(Caisse, UnCentimeDeTropEstRefuse) {
  ConsoleFichiers c("");
  deduire_cagnotte(*c, 7, cl.numClient, cl.cagnotte, cl.nbClients, 4.51f);
  EXPECT_EQ(c.erreur(), "\033[31mERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte.\033[0m\n ");
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
}

}  // namespace
}  // namespace chariot
