/*
 * Checks the limits of the cart dialogues: a full cart, the last free line, and an empty cart.
 * Each test feeds the console a fixed input, calls the dialogues on small tables, then compares
 * the messages, the cart and the kitty. The fixture is built anew for each test, so no cart or
 * journal carries over.
 */
#include "app/interface/interface_client/operations_panier.h"

#include <gtest/gtest.h>

#include "app/core_logic/commun/tables.h"
#include "outils/console_fichiers.h"
#include "outils/petites_tables.h"

namespace chariot {
namespace {

class OperationsPanier : public ::testing::Test {
 protected:
  void ajouter(Console& c) {
    // The budget of -1 turns the recap's budget warning off, as only a budget above 0 is compared.
    ajouter_article_au_panier(c, 7, a.ref, a.poids, a.volume, a.prix, cl.numClient, cl.cagnotte, a.nbArticles,
                              cl.nbClients, p.ref, p.quantite, p.nbLignes, 100.0f, 100.0f, -1.0f, journal);
  }

  TableArticles a = unArticle();
  TableClients cl = deuxClients();
  Panier p;
  JournalCagnotte journal;
};

// Nothing to read: any question asked would meet the end of input and throw.
TEST_F(OperationsPanier, PanierPleinRefuseLAjoutSansRienDemander) {
  for (std::int32_t i = 0; i < CAPACITE; ++i) {
    p.ref[static_cast<std::size_t>(i)] = 1;
    p.quantite[static_cast<std::size_t>(i)] = 2;
  }
  p.nbLignes = CAPACITE;
  ConsoleFichiers c("");
  EXPECT_NO_THROW(ajouter(*c));
  EXPECT_EQ(c.sortie(), "");
  EXPECT_EQ(c.erreur(), "\033[31mERREUR : Le panier est plein (100 lignes).\033[0m\n");
  EXPECT_EQ(p.nbLignes, CAPACITE);
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
}

TEST_F(OperationsPanier, LaCentiemeLigneEntreEncore) {
  // One line short of full, the nearest case to the refusal that must still be accepted: the new
  // line lands at index CAPACITE - 1.
  p.nbLignes = CAPACITE - 1;
  // The reference, then the quantity.
  ConsoleFichiers c("1\n2\n");
  ajouter(*c);
  EXPECT_EQ(p.nbLignes, CAPACITE);
  EXPECT_EQ(p.ref[CAPACITE - 1], 1);
  EXPECT_EQ(p.quantite[CAPACITE - 1], 2);
  EXPECT_EQ(c.erreur(), "");
}

TEST_F(OperationsPanier, PanierVideRefuseRetraitEtChangementSansRienDemander) {
  ConsoleFichiers c("");
  EXPECT_NO_THROW(supprimer_article_du_panier(*c, p.ref, p.quantite, p.nbLignes, cl.cagnotte, 7, cl.numClient,
                                              cl.nbClients, a.ref, a.prix, journal));
  EXPECT_NO_THROW(modifier_quantite_article_panier(*c, p.ref, p.quantite, p.nbLignes, cl.cagnotte, 7, a.prix, a.ref,
                                                   cl.nbClients, cl.numClient, a.poids, a.volume, journal));
  EXPECT_EQ(c.sortie(), "");
  // The same message twice, once for each dialogue.
  EXPECT_EQ(c.erreur(),
            "\033[31mERREUR : Le panier est vide.\033[0m\n"
            "\033[31mERREUR : Le panier est vide.\033[0m\n");
  EXPECT_EQ(p.nbLignes, 0);
  EXPECT_EQ(cl.cagnotte[1], 4.5f);
}

}  // namespace
}  // namespace chariot
