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

// A manager session as the dialogues run it: additions of absent references on a table that is not
// full, changes and deletions of the first row of a present reference. Replayed on the table as it
// was loaded, the journal gives back the session's table exactly and names nothing, however long
// the session and however often rows come and go.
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
    JournalTable journal;
    const int operations = session < 10 ? 20000 : 400;
    for (int op = 0; op < operations; ++op) {
      const std::int32_t r = cle(alea);
      const std::int32_t i = trouver_index_article(r, m.ref, m.nbArticles);
      const float v = static_cast<float>(op) + 0.5f;
      switch (alea() % 3) {
        case 0:
          if (i >= 0 || m.nbArticles >= CAPACITE) break;
          m.ref[indice(m.nbArticles)] = r;
          m.poids[indice(m.nbArticles)] = v;
          m.volume[indice(m.nbArticles)] = v;
          m.prix[indice(m.nbArticles)] = v;
          ++m.nbArticles;
          journal.noterAjout({Operation::Ajout, true, r, v, v, v, 0});
          break;
        case 1:
          if (i < 0) break;
          m.poids[indice(i)] = m.volume[indice(i)] = m.prix[indice(i)] = -v;
          journal.noterModification({Operation::Modification, true, r, -v, -v, -v, 0});
          break;
        default:
          if (i < 0) break;
          for (auto j = indice(i); j + 1 < indice(m.nbArticles); ++j) {
            m.ref[j] = m.ref[j + 1];
            m.poids[j] = m.poids[j + 1];
            m.volume[j] = m.volume[j + 1];
            m.prix[j] = m.prix[j + 1];
          }
          --m.nbArticles;
          journal.noterSuppression(r);
          break;
      }
    }
    TableArticles rejoue = depart;
    ConsoleFichiers c("");
    rejouerArticles(*c, journal, rejoue);
    ASSERT_EQ(lignes(rejoue), lignes(m)) << "session " << session;
    ASSERT_EQ(c.erreur(), "") << "session " << session;
  }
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

std::string texte(const TableClients& t) {
  std::string r;
  for (std::int32_t i = 0; i < t.nbClients; ++i) {
    const auto k = indice(i);
    r += std::to_string(t.numClient[k]) + ":" + std::to_string(t.cagnotte[k]) + ":" + std::to_string(t.etat[k]) + " ";
  }
  return r;
}

// Changes met by what another session saved meanwhile. "faute" names the slip each case catches.
TEST(JournalResp, ChangementsQuiNeSAppliquentPlus) {
  using Noter = void (*)(JournalTable&);
  const struct {
    const char* faute;
    Noter noter;
    TableClients fichier;
    TableClients attendu;
    std::string avis;
  } cas[] = {
      {"an addition over another's row", [](JournalTable& j) { j.noterAjout({Operation::Ajout, true, 42, 0, 0, 0, 0}); },
       clients({{1, 0}, {42, 1}}), clients({{1, 0}, {42, 1}}),
       "Ajout du client 42 non enregistré : une autre session a ajouté ce client entre-temps.\n"},
      {"own row added then deleted deletes another's",
       [](JournalTable& j) {
         j.noterAjout({Operation::Ajout, true, 42, 0, 0, 0, 0});
         j.noterSuppression(42);
       },
       clients({{42, 0}}), clients({{42, 0}}), ""},
      {"own row's card change reaches another's row",
       [](JournalTable& j) {
         j.noterAjout({Operation::Ajout, true, 42, 0, 0, 0, 0});
         j.noterModification({Operation::Modification, true, 42, 0, 0, 0, 1});
       },
       clients({{42, 0}}), clients({{42, 0}}),
       "Ajout du client 42 non enregistré : une autre session a ajouté ce client entre-temps.\n"},
      {"own row's card change lost",
       [](JournalTable& j) {
         j.noterAjout({Operation::Ajout, true, 42, 0, 0, 0, 0});
         j.noterModification({Operation::Modification, true, 42, 0, 0, 0, 1});
       },
       clients({{1, 0}}), clients({{1, 0}, {42, 1}}), ""},
      {"card change of a deleted client",
       [](JournalTable& j) { j.noterModification({Operation::Modification, true, 5, 0, 0, 0, 1}); },
       clients({{1, 0}}), clients({{1, 0}}),
       "Changement d'état de la carte du client 5 non enregistré : une autre session a supprimé ce client "
       "entre-temps.\n"},
      {"deletion of a deleted client", [](JournalTable& j) { j.noterSuppression(5); }, clients({{1, 0}}),
       clients({{1, 0}}), "Suppression du client 5 non enregistrée : une autre session l'a déjà supprimé.\n"},
      {"change then deletion applies the change", [](JournalTable& j) {
         j.noterModification({Operation::Modification, true, 5, 0, 0, 0, 1});
         j.noterSuppression(5);
       },
       clients({{5, 0}, {5, 0}, {6, 0}}), clients({{5, 0}, {6, 0}}), ""},
      {"kitty of the file not kept", [](JournalTable& j) { j.noterSuppression(1); }, clients({{1, 0}, {8, 1}}),
       clients({{8, 1}}), ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    JournalTable journal;
    k.noter(journal);
    TableClients t = k.fichier;
    ConsoleFichiers c("");
    rejouerClients(*c, journal, t);
    EXPECT_EQ(texte(t), texte(k.attendu));
    EXPECT_EQ(c.erreur(), k.avis);
  }
}

// An article added to a table that another session filled meanwhile is not added; a change and a
// deletion of a reference gone are named.
TEST(JournalResp, ArticlesTablePleineEtReferencesDisparues) {
  TableArticles pleine;
  for (std::int32_t i = 0; i < CAPACITE; ++i) pleine.ref[indice(i)] = 1000 + i;
  pleine.nbArticles = CAPACITE;
  JournalTable journal;
  journal.noterAjout({Operation::Ajout, true, 7, 1, 2, 3, 0});
  journal.noterModification({Operation::Modification, true, 8, 1, 2, 3, 0});
  journal.noterSuppression(9);
  journal.noterSuppression(1000);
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
