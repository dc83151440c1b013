// The recovery file's format: the journals written read back as the very same changes (every
// float to the bit), and a file that is not one whole, or holds what the tables could not hold,
// is refused.
#include "app/core_logic/responsable/fichier_reprise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/core_logic/commun/format.h"

namespace chariot {
namespace {

// A text handed to a reader.
class Source final : public Lecteur::Source {
 public:
  explicit Source(std::string texte) : texte_(std::move(texte)) {}
  ssize_t lire(void* tampon, std::size_t n) override {
    const std::size_t k = std::min(n, texte_.size() - pos_);
    std::memcpy(tampon, texte_.data() + pos_, k);
    pos_ += k;
    return static_cast<ssize_t>(k);
  }

 private:
  std::string texte_;
  std::size_t pos_ = 0;
};

bool lireTexte(const std::string& texte, ChangementsGardes& g) {
  Source s(texte);
  Lecteur l(s);
  return lireReprise(l, g);
}

bool memesBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void attendreEgaux(const ChangementArticle& a, const ChangementArticle& b) {
  EXPECT_EQ(a.operation, b.operation);
  EXPECT_EQ(a.cle, b.cle);
  EXPECT_TRUE(memesBits(a.poids, b.poids)) << a.poids << " " << b.poids;
  EXPECT_TRUE(memesBits(a.volume, b.volume)) << a.volume << " " << b.volume;
  EXPECT_TRUE(memesBits(a.prix, b.prix)) << a.prix << " " << b.prix;
}

void attendreEgaux(const ChangementClient& a, const ChangementClient& b) {
  EXPECT_EQ(a.operation, b.operation);
  EXPECT_EQ(a.cle, b.cle);
  EXPECT_EQ(a.etat, b.etat);
}

TEST(FichierReprise, LesJournauxSeRelisentAuBitPres) {
  TableArticles a;
  a.nbArticles = 2;
  a.ref[0] = 7;
  a.ref[1] = 8;
  TableClients cl;
  cl.nbClients = 1;
  cl.numClient[0] = 5;
  JournalArticles articles;
  JournalClients clients;
  const float extremes[] = {std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            0.1f,
                            3.335f,
                            16777217.0f,
                            1e-7f};
  std::vector<ChangementArticle> voulus;
  std::int32_t ref = 100;
  for (float v : extremes) {
    voulus.push_back(ChangementArticle::ajout(ref++, v, std::nextafter(v, 0.0f), -v));
  }
  voulus.push_back(ChangementArticle::modification(7, 2.5f, 0.01f, 1234.5f));
  voulus.push_back(ChangementArticle::suppression(8));
  voulus.push_back(ChangementArticle::ajout(std::numeric_limits<std::int32_t>::min(), 1, 1, 1));
  for (const ChangementArticle& ch : voulus) {
    ASSERT_EQ(articles.noterEtAppliquer(ch, a.ref, a.poids, a.volume, a.prix, a.nbArticles, CAPACITE),
              Application::Appliquee);
  }
  const std::vector<ChangementClient> clientsVoulus = {ChangementClient::ajout(9), ChangementClient::etatCarte(5, -3),
                                                       ChangementClient::suppression(5)};
  for (const ChangementClient& ch : clientsVoulus) {
    ASSERT_EQ(clients.noterEtAppliquer(ch, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, CAPACITE),
              Application::Appliquee);
  }
  // A client added then suspended in the same session: one addition, with its state.
  ASSERT_EQ(clients.noterEtAppliquerEtatCarte(9, 1, cl.numClient, cl.etat, cl.nbClients), Application::Appliquee);

  Texte t;
  ecrireReprise(t, articles, clients);
  ChangementsGardes g;
  ASSERT_TRUE(lireTexte(std::string(t.contenu()), g)) << t.contenu();
  ASSERT_EQ(g.articles.size(), articles.nombre());
  ASSERT_EQ(g.clients.size(), clients.nombre());
  std::size_t i = 0;
  articles.pourChaque([&](const ChangementArticle& ch) { attendreEgaux(g.articles[i++], ch); });
  i = 0;
  clients.pourChaque([&](const ChangementClient& ch) { attendreEgaux(g.clients[i++], ch); });
  EXPECT_EQ(g.clients[0].etat, 1);
  EXPECT_EQ(g.nombre(), articles.nombre() + clients.nombre());
}

TEST(FichierReprise, CeQuiNEnEstPasUnEntierEstRefuse) {
  const std::string debut = "chariot-reprise 1\narticles 1\n";
  const std::string finClients = "clients 0\nfin\n";
  ChangementsGardes g;
  ASSERT_TRUE(lireTexte(debut + "ajout 1 1 1 1\n" + finClients, g));
  ASSERT_TRUE(lireTexte("chariot-reprise 1 articles 0 clients 0 fin", g)) << "any white space between the words";
  const std::string refuses[] = {
      "",
      "chariot-reprise 2\narticles 0\nclients 0\nfin\n",
      "chariot-repris 1\narticles 0\nclients 0\nfin\n",
      debut + "ajout 1 1 1\n" + finClients,             // a row cut short
      debut + "ajout 1 1 1 1\nclients 0\n",             // no end
      debut + "ajout 2147483648 1 1 1\n" + finClients,  // a reference beyond 32 bits
      debut + "ajout 1 1 1 inf\n" + finClients,         // not a finite price
      debut + "ajout 1 nan 1 1\n" + finClients,
      debut + "ajout 1 1 1 1e39\n" + finClients,                      // beyond single precision
      debut + "remplacement 1 1 1 1\n" + finClients,                  // no such change
      debut + "ajout 1 1 1 1\n" + finClients + "fin\n",               // more after the end
      "chariot-reprise 1\narticles 2\najout 1 1 1 1\n" + finClients,  // fewer rows than told
      "chariot-reprise 1\narticles -1\nclients 0\nfin\n",
      "chariot-reprise 1\narticles 401\nclients 0\nfin\n",  // more than any session keeps
      "chariot-reprise 1\narticles 0\nclients 1\nmodification 5\nfin\n",
      "chariot-reprise 1\nclients 0\narticles 0\nfin\n",
  };
  for (const std::string& texte : refuses) {
    EXPECT_FALSE(lireTexte(texte, g)) << texte;
  }
}

}  // namespace
}  // namespace chariot
