// Keeping the changes of a session ended from outside, with each call of the keep's save failed in
// turn: the session says the changes are kept in a file exactly when that file holds them, and
// otherwise that they could not be kept, leaving nothing behind; a folder that takes no new file, a
// full disk and a lock refused at the start-up load keep nothing, and say so.
#include "app/interface/interface_resp/reprise.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/disque.h"
#include "app/core_logic/responsable/fichier_reprise.h"
#include "outils/console_fichiers.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

const std::string GARDES = "Session interrompue : ses changements non enregistrés sont conservés dans donnee/reprise-";
const std::string NON_GARDES = "Session interrompue : ses changements non enregistrés n'ont pas pu être conservés.\n";

// The real disk; from call number `rang` of the keep on, the one call counted fails with `erreur`
// (-1: none fails). `verrouRefuse`: every lock is refused (ENOLCK), as a network file system does.
class DisqueCompte final : public Disque {
 public:
  int rang = -1;
  int erreur = EIO;
  bool verrouRefuse = false;
  int appels = 0;
  bool touche = false;

 protected:
  int appelOuvrir(int dossier, const char* nom, int drapeaux) override {
    if (echoue()) return -1;
    return Disque::appelOuvrir(dossier, nom, drapeaux);
  }
  int appelCreerTemporaire(int dossier, char* modele) override {
    if (echoue()) return -1;
    return Disque::appelCreerTemporaire(dossier, modele);
  }
  ssize_t appelEcrire(int fd, const void* donnees, size_t n) override {
    if (echoue()) return -1;
    return Disque::appelEcrire(fd, donnees, n);
  }
  int appelEtatDe(int dossier, const char* nom, struct stat& st, int drapeaux) override {
    if (echoue()) return -1;
    return Disque::appelEtatDe(dossier, nom, st, drapeaux);
  }
  int appelVerrouiller(int fd, int operation) override {
    if (verrouRefuse) {
      errno = ENOLCK;
      return -1;
    }
    if (echoue()) return -1;
    return Disque::appelVerrouiller(fd, operation);
  }
  int appelChangerMode(int fd, mode_t mode) override {
    if (echoue()) return -1;
    return Disque::appelChangerMode(fd, mode);
  }
  int appelSynchroniser(int fd) override {
    if (echoue()) return -1;
    return Disque::appelSynchroniser(fd);
  }
  int appelFermer(int fd) override {
    const int r = Disque::appelFermer(fd);
    if (echoue()) return -1;
    return r;
  }
  int appelRenommer(int dossier, const char* de, const char* vers) override {
    if (echoue()) return -1;
    return Disque::appelRenommer(dossier, de, vers);
  }

 private:
  bool echoue() {
    if (appels++ != rang) return false;
    touche = true;
    errno = erreur;
    return true;
  }
};

class Reprise : public DossierDeTravail {
 protected:
  // A session's unsaved changes: an article added, a client's card suspended.
  void SetUp() override {
    DossierDeTravail::SetUp();
    a_.nbArticles = 0;
    cl_.nbClients = 1;
    cl_.numClient[0] = 4;
    ASSERT_EQ(articles_.noterEtAppliquer(ChangementArticle::ajout(30, 3, 3.5f, 0.1f), a_.ref, a_.poids, a_.volume,
                                         a_.prix, a_.nbArticles, CAPACITE),
              Application::Appliquee);
    ASSERT_EQ(clients_.noterEtAppliquerEtatCarte(4, 1, cl_.numClient, cl_.etat, cl_.nbClients), Application::Appliquee);
  }
  // Keeps them on `disque` as a SIGTERM would; what standard error said.
  std::string garder(Disque& disque, bool chargerAvant = false) {
    ConsoleFichiers c("");
    DossierDonnees dossier(*c, disque);
    if (chargerAvant) dossier.chargerAuDemarrage([](const LectureDossier&) {});
    garderChangements(*c, dossier, articles_, clients_, ArretExterieur{SIGTERM});
    EXPECT_EQ(c.sortie(), "") << "nothing more on the screen once the session is ended";
    return c.erreur();
  }
  // The names in donnee/.
  static std::vector<std::string> noms() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator("donnee")) n.push_back(e.path().filename().string());
    return n;
  }
  // Whether donnee/<nom> holds the session's changes, read back whole.
  bool tientLesChangements(const std::string& nom) {
    const auto r = NomReprise::depuis(nom);
    if (!r) return false;
    bool lu = false;
    ConsoleFichiers c("");
    DossierDonnees dossier(*c);
    dossier.sousVerrou([&](const LectureDossier& l) {
      ChangementsGardes g;
      int erreur = 0;
      lu = lireFichierReprise(l, *r, g, erreur) == LectureReprise::Lue && g.articles.size() == 1 &&
           g.clients.size() == 1 && g.articles[0].prix == 0.1f && g.clients[0].etat == 1;
    });
    return lu;
  }

  TableArticles a_;
  TableClients cl_;
  JournalArticles articles_;
  JournalClients clients_;
};

TEST_F(Reprise, CeQuiEstDitEstCeQueLeDossierTient) {
  DisqueCompte propre;
  const std::string ditPropre = garder(propre);
  ASSERT_EQ(noms().size(), 1U);
  const std::string nom = noms()[0];
  EXPECT_TRUE(tientLesChangements(nom));
  EXPECT_EQ(ditPropre, GARDES + nom.substr(8) + " ; ils seront proposés à la prochaine connexion du responsable.\n");
  const int appels = propre.appels;
  ASSERT_GT(appels, 3);

  for (int rang = 0; rang < appels; ++rang) {
    for (const int erreur : {EIO, ENOSPC}) {
      SCOPED_TRACE(testing::Message() << "appel " << rang << ", errno " << erreur);
      fs::remove_all("donnee");
      fs::create_directory("donnee");
      DisqueCompte d;
      d.rang = rang;
      d.erreur = erreur;
      const std::string dit = garder(d);
      if (!d.touche) continue;
      const auto n = noms();
      if (dit.find(GARDES) != std::string::npos) {
        ASSERT_EQ(n.size(), 1U) << dit;
        EXPECT_NE(dit.find(n[0]), std::string::npos) << dit;
        EXPECT_TRUE(tientLesChangements(n[0])) << dit;
      } else {
        EXPECT_TRUE(dit.ends_with(NON_GARDES)) << dit;
        EXPECT_TRUE(n.empty()) << dit << n[0];
      }
    }
  }
}

TEST_F(Reprise, SansFichierPossibleLaSessionDitQueRienNEstGarde) {
  {
    SCOPED_TRACE("un dossier qui ne prend aucun nouveau fichier");
    struct Refuse final : Disque {
      int appelCreerTemporaire(int, char*) override {
        errno = EACCES;
        return -1;
      }
    } d;
    const std::string dit = garder(d);
    EXPECT_TRUE(dit.ends_with(NON_GARDES)) << dit;
    EXPECT_NE(dit.find("Permission denied"), std::string::npos) << dit;
    EXPECT_TRUE(noms().empty());
  }
  {
    SCOPED_TRACE("le verrou refusé au chargement");
    DisqueCompte d;
    d.verrouRefuse = true;
    const std::string dit = garder(d, true);
    EXPECT_TRUE(dit.ends_with(NON_GARDES)) << dit;
    EXPECT_TRUE(noms().empty());
  }
}

TEST_F(Reprise, SansChangementRienNEstEcritNiDit) {
  articles_.vider();
  clients_.vider();
  DisqueCompte d;
  EXPECT_EQ(garder(d), "");
  EXPECT_TRUE(noms().empty());
  EXPECT_EQ(d.appels, 0);
}

// A yes whose take-up cannot be saved (the lock refused by then) takes nothing: the file stays,
// the session's journals stay empty, and nothing says the changes were taken up.
TEST_F(Reprise, UneRepriseQuiNePeutEtreEnregistreeNEstPasAnnonceeReprise) {
  DisqueCompte propre;
  garder(propre);
  ASSERT_EQ(noms().size(), 1U);
  const std::string nom = noms()[0];

  ConsoleFichiers c("0\n");
  DisqueCompte d;
  DossierDonnees dossier(*c, d);
  std::vector<RepriseTrouvee> trouvees;
  dossier.chargerAuDemarrage([&](const LectureDossier& l) { trouvees = trouverReprises(*c, l); });
  ASSERT_EQ(trouvees.size(), 1U);
  d.verrouRefuse = true;
  TableArticles a;
  a.nbArticles = 0;
  TableClients cl;
  cl.nbClients = 0;
  JournalArticles articles;
  JournalClients clients;
  proposerReprises(*c, dossier, trouvees, a, cl, articles, clients);
  EXPECT_EQ(c.sortie().find("Changements repris"), std::string::npos) << c.sortie();
  EXPECT_NE(c.erreur(), "") << "the failed take-up is named";
  EXPECT_TRUE(articles.vide());
  EXPECT_TRUE(clients.vide());
  EXPECT_EQ(a.nbArticles, 0);
  EXPECT_EQ(noms(), std::vector<std::string>{nom});
  EXPECT_TRUE(tientLesChangements(nom));
}

}  // namespace
}  // namespace chariot
