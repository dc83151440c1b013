#include "app/interface/interface_client/operations_panier.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/core_logic/commun/tables.h"
#include "outils/console_fichiers.h"
#include "outils/petites_tables.h"

namespace chariot {
namespace {

class OperationsPanier : public ::testing::Test {
 protected:
  void ajouter(Console& c) {
    ajouter_article_au_panier(c, 7, a.ref, a.poids, a.volume, a.prix, cl.numClient, cl.cagnotte, a.nbArticles,
                              cl.nbClients, p.ref, p.quantite, p.nbLignes, 100.0f, 100.0f, -1.0f, journal);
  }
  void changer(Console& c) {
    modifier_quantite_article_panier(c, p.ref, p.quantite, p.nbLignes, cl.cagnotte, 7, a.prix, a.ref, cl.nbClients,
                                     cl.numClient, a.poids, a.volume, journal);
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

// A change refused by the check of the cart and the kitty it would leave touches neither the kitty
// nor the journal; a change made is noted, so that the journal replayed on the starting kitty
// gives, bit for bit, the kitty the session holds.
TEST_F(OperationsPanier, UnChangementRefuseNEstPasNote) {
  // Article 2 at 1e38: four units are an amount past what a float holds.
  a.ref[1] = 2;
  a.prix[1] = 1e38f;
  a.nbArticles = 2;
  const float depart = cl.cagnotte[1];
  const auto noteCommeFait = [&] {
    const float rejoue = journal.rejouer(depart);
    return std::memcmp(&rejoue, &cl.cagnotte[1], sizeof rejoue) == 0;
  };
  ConsoleFichiers c(
      "1\n2\n"    // added: +0.65
      "2\n4\n"    // refused
      "2\n0\n"    // added, worth nothing
      "2\n4\n"    // its quantity changed to 4: refused
      "1\n4\n");  // the quantity of article 1 changed from 2 to 4: +0.65
  ajouter(*c);
  const float apresAjout = cl.cagnotte[1];
  EXPECT_NE(apresAjout, depart);
  ajouter(*c);
  EXPECT_EQ(p.nbLignes, 1);
  EXPECT_EQ(cl.cagnotte[1], apresAjout);
  EXPECT_TRUE(noteCommeFait());
  ajouter(*c);
  changer(*c);
  EXPECT_EQ(p.quantite[1], 0);
  EXPECT_EQ(cl.cagnotte[1], apresAjout);
  EXPECT_TRUE(noteCommeFait());
  changer(*c);
  EXPECT_EQ(p.quantite[0], 4);
  EXPECT_GT(cl.cagnotte[1], apresAjout);
  EXPECT_TRUE(noteCommeFait());
  const std::string refus = "\033[31mERREUR : Quantité trop grande. Le panier n'a pas été modifié.\033[0m\n";
  EXPECT_EQ(c.erreur(), refus + refus);
}

}  // namespace
}  // namespace chariot
