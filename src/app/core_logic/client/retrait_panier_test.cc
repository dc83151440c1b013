#include "app/core_logic/client/retrait_panier.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/core_logic/commun/tables.h"

namespace chariot {
namespace {

struct Ligne {
  std::int32_t ref;
  std::int32_t quantite;
  bool operator==(const Ligne&) const = default;
};

// Article 5 stands twice: the first row's price (1.02) is the one that counts.
class RetraitPanier : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::int32_t refs[] = {5, 6, 5};
    const float prix[] = {1.02f, 3.0f, 99.0f};
    for (std::size_t i = 0; i < 3; ++i) {
      articles.ref[i] = refs[i];
      articles.prix[i] = prix[i];
    }
    articles.nbArticles = 3;
    clients.numClient[0] = 3;
    clients.cagnotte[0] = 0.25f;
    clients.numClient[1] = 7;
    clients.cagnotte[1] = 5.11f;
    clients.nbClients = 2;
  }

  void remplir(const std::vector<Ligne>& lignes) {
    panier.nbLignes = 0;
    for (const Ligne& l : lignes) {
      panier.ref[static_cast<std::size_t>(panier.nbLignes)] = l.ref;
      panier.quantite[static_cast<std::size_t>(panier.nbLignes)] = l.quantite;
      ++panier.nbLignes;
    }
  }
  std::vector<Ligne> lignes() const {
    std::vector<Ligne> r;
    for (std::int32_t i = 0; i < panier.nbLignes; ++i) {
      r.push_back({panier.ref[static_cast<std::size_t>(i)], panier.quantite[static_cast<std::size_t>(i)]});
    }
    return r;
  }
  void retirer(std::int32_t ref, std::int32_t numClient = 7) {
    supprimer_article(panier.ref, panier.quantite, panier.nbLignes, ref, numClient, clients.numClient,
                      clients.nbClients, articles.ref, articles.prix, clients.cagnotte, journal);
  }

  TableArticles articles;
  TableClients clients;
  Panier panier;
  JournalCagnotte journal;
};

TEST_F(RetraitPanier, RetireLaPremiereLigneDeLaReferenceEtDebiteSaPart) {
  remplir({{5, 9}, {6, 1}, {5, 2}});
  retirer(5);
  EXPECT_EQ(lignes(), (std::vector<Ligne>{{6, 1}, {5, 2}}));
  // 5.11 - 0.1 × (9 × 1.02 rounded to float): the amount of the removed line only, at the first
  // article row's price; the unrounded amount would give 0x1.0c49bcp+2.
  EXPECT_EQ(clients.cagnotte[1], 0x1.0c49bap+2f);
  EXPECT_EQ(clients.cagnotte[0], 0.25f);
}

TEST_F(RetraitPanier, RefermeLeTrouEnGardantLOrdre) {
  remplir({{6, 1}, {5, 2}, {6, 4}, {5, 0}});
  retirer(5);
  EXPECT_EQ(lignes(), (std::vector<Ligne>{{6, 1}, {6, 4}, {5, 0}}));
  retirer(6);
  EXPECT_EQ(lignes(), (std::vector<Ligne>{{6, 4}, {5, 0}}));
}

TEST_F(RetraitPanier, LaDerniereLigneNeFaitQueBaisserLeCompte) {
  remplir({{6, 1}, {5, 2}});
  retirer(5);
  EXPECT_EQ(panier.nbLignes, 1);
  EXPECT_EQ(panier.ref[0], 6);
  EXPECT_EQ(panier.quantite[0], 1);
  EXPECT_EQ(panier.ref[1], 5);
  EXPECT_EQ(panier.quantite[1], 2);
}

// The session's client is in the client table all session: a removal for a client who is not is
// a fault of the program, stopped at once rather than leaving a kitty unchanged.
TEST_F(RetraitPanier, SansLaLigneDuClientLeProgrammeSArrete) {
  remplir({{6, 1}});
  EXPECT_DEATH(retirer(6, 42), "session's client");
}

}  // namespace
}  // namespace chariot
