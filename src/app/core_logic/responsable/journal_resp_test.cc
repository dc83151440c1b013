#include "app/core_logic/responsable/journal_resp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/core_logic/client/recherche.h"
#include "outils/console_fichiers.h"

namespace chariot {
namespace {

std::vector<std::vector<float>> lignes(const TableArticles& a) {
  std::vector<std::vector<float>> r;
  for (std::int32_t i = 0; i < a.nbArticles; ++i) {
    const auto k = indice(i);
    r.push_back({static_cast<float>(a.ref[k]), a.poids[k], a.volume[k], a.prix[k]});
  }
  return r;
}

// A manager session of random changes, made as the live operations make them (noted and applied
// in one call; a change refused by the table is neither). Replayed on the table as it was loaded,
// the journal gives back the session's table exactly and names nothing, however long the session
// and however often rows come and go.
TEST(JournalResp, RejoueSurLeFichierInchangeRendLaTableDeLaSession) {
  std::mt19937 alea(12);
  for (int session = 0; session < 300; ++session) {
    TableArticles depart;
    std::uniform_int_distribution<std::int32_t> cle(1, session % 3 == 0 ? 8 : 150);
    const std::int32_t lignesDepart = session % 101;
    for (std::int32_t i = 0; i < lignesDepart; ++i) {
      // Keys may repeat in a hand-written file.
      depart.ref[indice(i)] = cle(alea);
      depart.prix[indice(i)] = static_cast<float>(i);
    }
    depart.nbArticles = lignesDepart;
    TableArticles m = depart;
    JournalArticles journal;
    const int operations = session < 10 ? 20000 : 400;
    for (int op = 0; op < operations; ++op) {
      const std::int32_t r = cle(alea);
      const float v = static_cast<float>(op) + 0.5f;
      ChangementArticle ch = ChangementArticle::suppression(r);
      switch (alea() % 3) {
        case 0:
          ch = ChangementArticle::ajout(r, v, v, v);
          break;
        case 1:
          ch = ChangementArticle::modification(r, -v, -v, -v);
          break;
        default:
          break;
      }
      const bool present = trouver_index_article(r, m.ref, m.nbArticles) >= 0;
      const Application attendue = ch.operation == Operation::Ajout
                                       ? (m.nbArticles >= CAPACITE ? Application::TablePleine
                                          : present                ? Application::DejaPresente
                                                                   : Application::Appliquee)
                                       : (present ? Application::Appliquee : Application::Absente);
      ASSERT_EQ(journal.noterEtAppliquer(ch, m.ref, m.poids, m.volume, m.prix, m.nbArticles, CAPACITE), attendue)
          << "session " << session << ", operation " << op;
    }
    TableArticles rejoue = depart;
    ConsoleFichiers c("");
    rejouerArticles(*c, journal, rejoue);
    ASSERT_EQ(lignes(rejoue), lignes(m)) << "session " << session;
    ASSERT_EQ(c.erreur(), "") << "session " << session;
  }
}

// The journal at its fullest: every row loaded deleted, a full table of rows added, then each added
// row deleted and added again, over and over, so that the cancelled entries are dropped many times
// while the live ones stand at their bound. Every change is noted (noting asserts it has room),
// and the replay still gives the session's table.
TEST(JournalResp, LeJournalNeSeRemplitJamais) {
  TableArticles depart;
  for (std::int32_t i = 0; i < CAPACITE; ++i) depart.ref[indice(i)] = 1 + i;
  depart.nbArticles = CAPACITE;
  TableArticles m = depart;
  JournalArticles journal;
  const auto faire = [&](const ChangementArticle& ch) {
    ASSERT_EQ(journal.noterEtAppliquer(ch, m.ref, m.poids, m.volume, m.prix, m.nbArticles, CAPACITE),
              Application::Appliquee);
  };
  for (std::int32_t i = 0; i < CAPACITE; ++i) {
    faire(ChangementArticle::modification(1 + i, 1, 1, 1));
    faire(ChangementArticle::suppression(1 + i));
    faire(ChangementArticle::ajout(1000 + i, 2, 2, 2));
  }
  for (int tour = 0; tour < 50; ++tour) {
    for (std::int32_t i = 0; i < CAPACITE; ++i) {
      const auto v = static_cast<float>(tour);
      faire(ChangementArticle::suppression(1000 + i));
      faire(ChangementArticle::ajout(1000 + i, v, v, v));
      faire(ChangementArticle::modification(1000 + i, v + 1, v + 1, v + 1));
    }
  }
  TableArticles rejoue = depart;
  ConsoleFichiers c("");
  rejouerArticles(*c, journal, rejoue);
  EXPECT_EQ(lignes(rejoue), lignes(m));
  EXPECT_EQ(c.erreur(), "");
}

// Rows {number, card state}; clients below 40 have a kitty of their own, the others 0, as a client
// just added.
TableClients clients(std::initializer_list<std::array<std::int32_t, 2>> lignes) {
  TableClients t;
  for (const auto& [numero, etat] : lignes) {
    t.numClient[indice(t.nbClients)] = numero;
    t.cagnotte[indice(t.nbClients)] = numero < 40 ? static_cast<float>(numero) / 4 : 0.0f;
    t.etat[indice(t.nbClients)] = etat;
    ++t.nbClients;
  }
  return t;
}

// A client table of CAPACITE rows, numbered from 100.
TableClients clientsPleins() {
  TableClients t;
  for (std::int32_t i = 0; i < CAPACITE; ++i) t.numClient[indice(i)] = 100 + i;
  t.nbClients = CAPACITE;
  return t;
}

std::string texte(const TableClients& t) {
  std::string r;
  for (std::int32_t i = 0; i < t.nbClients; ++i) {
    const auto k = indice(i);
    r += std::to_string(t.numClient[k]) + ":" + std::to_string(t.cagnotte[k]) + ":" + std::to_string(t.etat[k]) + " ";
  }
  return r;
}

// A change the session made live on its table `t`, through the call its dialogue makes: a card
// change has one of its own.
void noter(JournalClients& j, TableClients& t, const ChangementClient& ch) {
  const Application r = ch.operation == Operation::Modification
                            ? j.noterEtAppliquerEtatCarte(ch.cle, ch.etat, t.numClient, t.etat, t.nbClients)
                            : j.noterEtAppliquer(ch, t.numClient, t.cagnotte, t.etat, t.nbClients, CAPACITE);
  ASSERT_EQ(r, Application::Appliquee);
}

// Changes made by a session on its table as loaded, met at the save by what another session saved
// meanwhile. "faute" names the slip each case catches.
TEST(JournalResp, ChangementsQuiNeSAppliquentPlus) {
  using Noter = void (*)(JournalClients&, TableClients&);
  const struct {
    const char* faute;
    Noter noter;
    TableClients fichier;
    TableClients attendu;
    std::string avis;
  } cas[] = {
      {"an addition over another's row",
       [](JournalClients& j, TableClients& t) { noter(j, t, ChangementClient::ajout(42)); }, clients({{1, 0}, {42, 1}}),
       clients({{1, 0}, {42, 1}}),
       "Ajout du client 42 non enregistré : une autre session a ajouté ce client entre-temps.\n"},
      {"own row added then deleted deletes another's",
       [](JournalClients& j, TableClients& t) {
         noter(j, t, ChangementClient::ajout(42));
         noter(j, t, ChangementClient::suppression(42));
       },
       clients({{42, 0}}), clients({{42, 0}}), ""},
      {"own row's card change reaches another's row",
       [](JournalClients& j, TableClients& t) {
         noter(j, t, ChangementClient::ajout(42));
         noter(j, t, ChangementClient::etatCarte(42, 1));
       },
       clients({{42, 0}}), clients({{42, 0}}),
       "Ajout du client 42 non enregistré : une autre session a ajouté ce client entre-temps.\n"},
      {"own row's card change lost",
       [](JournalClients& j, TableClients& t) {
         noter(j, t, ChangementClient::ajout(42));
         noter(j, t, ChangementClient::etatCarte(42, 1));
       },
       clients({{1, 0}}), clients({{1, 0}, {42, 1}}), ""},
      {"card change of a deleted client",
       [](JournalClients& j, TableClients& t) { noter(j, t, ChangementClient::etatCarte(5, 1)); }, clients({{1, 0}}),
       clients({{1, 0}}),
       "Changement d'état de la carte du client 5 non enregistré : une autre session a supprimé ce client "
       "entre-temps.\n"},
      {"deletion of a deleted client",
       [](JournalClients& j, TableClients& t) { noter(j, t, ChangementClient::suppression(5)); }, clients({{1, 0}}),
       clients({{1, 0}}), "Suppression du client 5 non enregistrée : une autre session l'a déjà supprimé.\n"},
      {"change then deletion applies the change",
       [](JournalClients& j, TableClients& t) {
         noter(j, t, ChangementClient::etatCarte(5, 1));
         noter(j, t, ChangementClient::suppression(5));
       },
       clients({{5, 0}, {5, 0}, {6, 0}}), clients({{5, 0}, {6, 0}}), ""},
      {"an addition to a table another session filled",
       [](JournalClients& j, TableClients& t) { noter(j, t, ChangementClient::ajout(42)); }, clientsPleins(),
       clientsPleins(), "Ajout du client 42 non enregistré : le tableau des clients est plein.\n"},
      {"kitty of the file not kept",
       [](JournalClients& j, TableClients& t) { noter(j, t, ChangementClient::suppression(1)); },
       clients({{1, 0}, {8, 1}}), clients({{8, 1}}), ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    JournalClients journal;
    TableClients session = clients({{1, 0}, {5, 0}, {5, 0}, {6, 0}});
    k.noter(journal, session);
    TableClients t = k.fichier;
    ConsoleFichiers c("");
    rejouerClients(*c, journal, t);
    EXPECT_EQ(texte(t), texte(k.attendu));
    EXPECT_EQ(c.erreur(), k.avis);
  }
}

// A deletion takes out the first row of its key from every column and moves the rows after it up,
// in order, wherever the row stands: the same for articles (four columns) and clients (three).
TEST(JournalResp, SuppressionRefermeLeTrouDansChaqueColonne) {
  const struct {
    const char* ou;
    std::vector<std::int32_t> cles;    // the table's keys, in order
    std::int32_t cle;                  // the key deleted
    std::vector<std::size_t> gardees;  // the rows left, by their place before
  } cas[] = {
      {"first row", {4, 5, 6, 7}, 4, {1, 2, 3}},
      {"middle row", {4, 5, 6, 7}, 6, {0, 1, 3}},
      {"last row", {4, 5, 6, 7}, 7, {0, 1, 2}},
      {"first of two rows of the key", {5, 4, 6, 5}, 5, {1, 2, 3}},
      {"only row", {9}, 9, {}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.ou);
    // Every value of a row differs from the others and from the other rows'.
    TableArticles a;
    TableClients cl;
    for (const std::int32_t cle : k.cles) {
      const auto v = static_cast<float>(cle * 10 + a.nbArticles);
      const auto r = indice(a.nbArticles++);
      a.ref[r] = cle;
      a.poids[r] = v + 0.25f;
      a.volume[r] = v + 0.5f;
      a.prix[r] = v + 0.75f;
      cl.numClient[r] = cle;
      cl.cagnotte[r] = v;
      cl.etat[r] = static_cast<std::int32_t>(r);
      ++cl.nbClients;
    }
    TableArticles articlesAttendus;
    TableClients clientsAttendus;
    for (const std::size_t g : k.gardees) {
      const auto r = indice(articlesAttendus.nbArticles++);
      articlesAttendus.ref[r] = a.ref[g];
      articlesAttendus.poids[r] = a.poids[g];
      articlesAttendus.volume[r] = a.volume[g];
      articlesAttendus.prix[r] = a.prix[g];
      clientsAttendus.numClient[r] = cl.numClient[g];
      clientsAttendus.cagnotte[r] = cl.cagnotte[g];
      clientsAttendus.etat[r] = cl.etat[g];
      ++clientsAttendus.nbClients;
    }
    JournalArticles journalArticles;
    JournalClients journalClients;
    ASSERT_EQ(journalArticles.noterEtAppliquer(ChangementArticle::suppression(k.cle), a.ref, a.poids, a.volume, a.prix,
                                               a.nbArticles, CAPACITE),
              Application::Appliquee);
    ASSERT_EQ(journalClients.noterEtAppliquer(ChangementClient::suppression(k.cle), cl.numClient, cl.cagnotte, cl.etat,
                                              cl.nbClients, CAPACITE),
              Application::Appliquee);
    EXPECT_EQ(lignes(a), lignes(articlesAttendus));
    EXPECT_EQ(texte(cl), texte(clientsAttendus));
  }
}

// An article added to a table that another session filled meanwhile is not added; a change and a
// deletion of a reference gone are named.
TEST(JournalResp, ArticlesTablePleineEtReferencesDisparues) {
  TableArticles pleine;
  for (std::int32_t i = 0; i < CAPACITE; ++i) pleine.ref[indice(i)] = 1000 + i;
  pleine.nbArticles = CAPACITE;
  TableArticles session;
  session.ref[0] = 8;
  session.ref[1] = 9;
  session.ref[2] = 1000;
  session.nbArticles = 3;
  JournalArticles journal;
  for (const ChangementArticle& ch : {ChangementArticle::ajout(7, 1, 2, 3), ChangementArticle::modification(8, 1, 2, 3),
                                      ChangementArticle::suppression(9), ChangementArticle::suppression(1000)}) {
    ASSERT_EQ(journal.noterEtAppliquer(ch, session.ref, session.poids, session.volume, session.prix, session.nbArticles,
                                       CAPACITE),
              Application::Appliquee);
  }
  ConsoleFichiers c("");
  rejouerArticles(*c, journal, pleine);
  EXPECT_EQ(pleine.nbArticles, CAPACITE - 1);
  EXPECT_EQ(pleine.ref[0], 1001);
  EXPECT_EQ(c.erreur(),
            "Ajout de l'article 7 non enregistré : le tableau des articles est plein.\n"
            "Modification de l'article 8 non enregistrée : une autre session l'a supprimé entre-temps.\n"
            "Suppression de l'article 9 non enregistrée : une autre session l'a déjà supprimé.\n");
}

}  // namespace
}  // namespace chariot
