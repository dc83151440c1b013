// Saving a table then loading it back, in a temporary working directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "outils/dossier_de_travail.h"
#include "outils/sous_verrou.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

// Each test in a fresh directory holding an empty donnee/; the console writes nowhere.
class Fichiers : public DossierDeTravail {};

TEST_F(Fichiers, ArticlesRelusArrondisADeuxDecimales) {
  Console c(-1, -1, -1);
  TableArticles a;
  a.ref[0] = 12, a.poids[0] = 1.5f, a.volume[0] = 2, a.prix[0] = 3.25f;
  a.ref[1] = -4, a.poids[1] = 2.999f, a.volume[1] = 0.005f, a.prix[1] = 1234567.125f;
  a.nbArticles = 2;
  SauvegardeArticles fichierA([&](Console&, TableArticles& dansLeFichier) {
    dansLeFichier = a;
    return true;
  });
  ASSERT_TRUE(sauvegarder(c, fichierA));
  EXPECT_EQ(lire("donnee/articles.txt"), "\t 12\t  1.50\t 2.00\t 3.25\n\t -4\t  3.00\t 0.00\t 1234567.12\n");

  TableArticles b;
  Lecture lecture = Lecture::Incomplete;
  ASSERT_EQ(sousVerrou(c,
                       [&](LectureDossier& v) {
                         const std::int32_t n = chargementArticles(c, v, b.ref, b.poids, b.volume, b.prix, CAPACITE);
                         lecture = v.lecture(FichierDonnees::Articles);
                         return n;
                       }),
            2);
  EXPECT_EQ(lecture, Lecture::Entiere);
  EXPECT_EQ(b.ref[1], -4);
  EXPECT_EQ(b.poids[1], 3.0f);  // 2.999 comes back as its two-decimal rounding
  EXPECT_EQ(b.volume[1], 0.0f);
  EXPECT_EQ(b.prix[1], 1234567.125f);  // "1234567.12" read back in single precision
}

TEST_F(Fichiers, ClientsRelusEtTableVide) {
  Console c(-1, -1, -1);
  TableClients t;
  t.numClient[0] = 7, t.cagnotte[0] = 4.5f, t.etat[0] = 0;
  t.numClient[1] = 8, t.cagnotte[1] = -1.4e-17f, t.etat[1] = 2;
  t.nbClients = 2;
  SauvegardeClients fichierT([&](Console&, TableClients& dansLeFichier) {
    dansLeFichier = t;
    return true;
  });
  ASSERT_TRUE(sauvegarder(c, fichierT));
  EXPECT_EQ(lire("donnee/client.txt"), "7 4.50 0\n8 0.00 2\n");

  TableClients u;
  Lecture lecture = Lecture::Incomplete;
  ASSERT_EQ(sousVerrou(c,
                       [&](LectureDossier& v) {
                         const std::int32_t n = charger_clients(c, v, u.numClient, u.cagnotte, u.etat, CAPACITE);
                         lecture = v.lecture(FichierDonnees::Clients);
                         return n;
                       }),
            2);
  EXPECT_EQ(lecture, Lecture::Entiere);
  EXPECT_EQ(u.cagnotte[0], 4.5f);
  EXPECT_EQ(u.etat[1], 2);  // states are stored as read

  SauvegardeClients fichierVide([&](Console&, TableClients& dansLeFichier) {
    dansLeFichier.nbClients = 0;
    return true;
  });
  ASSERT_TRUE(sauvegarder(c, fichierVide));
  EXPECT_EQ(lire("donnee/client.txt"), "");
}

// A table file that does not exist yet is made as the user's other files are: read and write for
// all, less the umask (a shop whose terminals share a group sets 002 or 007).
TEST_F(Fichiers, NouveauFichierSelonLUmask) {
  Console c(-1, -1, -1);
  SauvegardeArticles articles([](Console&, TableArticles& t) {
    t.nbArticles = 0;
    return true;
  });
  SauvegardeClients clients([](Console&, TableClients& t) {
    t.nbClients = 0;
    return true;
  });
  const struct {
    const char* chemin;
    FichierASauver& fichier;
  } cas[] = {{"donnee/articles.txt", articles}, {"donnee/client.txt", clients}};
  for (const mode_t masque : {mode_t{002}, mode_t{007}, mode_t{0}}) {
    for (const auto& k : cas) {
      SCOPED_TRACE(testing::Message() << k.chemin << ", umask " << std::oct << masque);
      fs::remove(k.chemin);
      const mode_t avant = ::umask(masque);
      const bool ecrit = sauvegarder(c, k.fichier);
      ::umask(avant);
      ASSERT_TRUE(ecrit);
      struct stat st {};
      ASSERT_EQ(::stat(k.chemin, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0666 & ~masque);
    }
  }
}

}  // namespace
}  // namespace chariot
