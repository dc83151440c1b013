// Loading the article and client files from hand-made, damaged or hostile contents: how many rows
// come in, whether the file may be written back, and what is said on standard error.
#include "app/core_logic/commun/chargement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

const std::string LIGNE_ILLISIBLE_ARTICLES =
    "Attention : le fichier donnee/articles.txt contient une ligne illisible ; la suite n'est pas chargée et "
    "le fichier ne sera pas réécrit.\n";
const std::string LIGNE_ILLISIBLE_CLIENTS =
    "Attention : le fichier donnee/client.txt contient une ligne illisible ; la suite n'est pas chargée et le "
    "fichier ne sera pas réécrit.\n";
const std::string ILLISIBLE_ARTICLES =
    "Attention : le fichier donnee/articles.txt n'a pas pu être lu ; il ne sera pas réécrit.\n";
const std::string ABSENT = "fopen: No such file or directory\n";
const std::string PLEIN = "Tableau plein";

// n article rows "i i.5 2 3", i from 1.
std::string articles(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "\t " + std::to_string(i) + "\t  " + std::to_string(i) + ".50\t 2.00\t 3.00\n";
  return t;
}

// Each test in a fresh directory with an empty donnee/; the console's standard error goes to a file.
class Chargement : public DossierDeTravail {
 protected:
  static void ecrire(const char* chemin, const std::string& texte) { std::ofstream(chemin, std::ios::binary) << texte; }
  // Runs `charger` with a console whose standard error is kept in `erreurs_`; returns its result.
  template <class Charger>
  std::int32_t avecErreurs(Charger charger) {
    const int err = ::open("erreurs", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(err, 0);
    std::int32_t n = 0;
    {
      Console c(-1, -1, err);
      n = charger(c);
    }
    ::close(err);
    erreurs_ = lire("erreurs");
    return n;
  }
  // Loads the article file; returns the loader's result, with its messages in `erreurs_`.
  std::int32_t chargerArticles() {
    return avecErreurs([&](Console& c) {
      return sousVerrou(c, [&](LectureDossier& v) {
        const std::int32_t n = chargementArticles(c, v, a_.ref, a_.poids, a_.volume, a_.prix, CAPACITE);
        lecture_ = v.lecture(FichierDonnees::Articles);
        return n;
      });
    });
  }
  std::int32_t chargerClients() {
    return avecErreurs([&](Console& c) {
      return sousVerrou(c, [&](LectureDossier& v) {
        const std::int32_t n = charger_clients(c, v, cl_.numClient, cl_.cagnotte, cl_.etat, CAPACITE);
        lecture_ = v.lecture(FichierDonnees::Clients);
        return n;
      });
    });
  }

  TableArticles a_;
  TableClients cl_;
  Lecture lecture_ = Lecture::Entiere;
  std::string erreurs_;
};

struct Cas {
  const char* nom;
  std::string contenu;
  std::int32_t lignes;
  Lecture lecture;
  std::string erreurs;
};

TEST_F(Chargement, FichierArticlesLuOuArreteAvecAvertissement) {
  const Cas cas[] = {
      {"vide", "", 0, Lecture::Entiere, ""},
      {"forme écrite", articles(3), 3, Lecture::Entiere, ""},
      {"tout sur une ligne", "1 1.5 2 3 2 2.5 2 3", 2, Lecture::Entiere, ""},
      {"un nombre par ligne", "1\n1.5\n2\n3\n", 1, Lecture::Entiere, ""},
      {"blancs et lignes vides à la fin", articles(2) + "\n\n \t \n\v\f", 2, Lecture::Entiere, ""},
      {"fins de ligne CRLF", "1 1.5 2 3\r\n2 2.5 2 3\r\n\r\n", 2, Lecture::Entiere, ""},
      {"sans fin de ligne finale", "1 1.5 2 3", 1, Lecture::Entiere, ""},
      {"cent lignes", articles(100), 100, Lecture::Entiere, ""},
      {"cent lignes et des blancs", articles(100) + "\n  \n", 100, Lecture::Entiere, ""},
      {"cent une lignes", articles(101), 100, Lecture::Incomplete, PLEIN},
      {"mille lignes", articles(1000), 100, Lecture::Incomplete, PLEIN},
      {"un mot au milieu", articles(2) + "abc 3 3 3 3\n" + articles(2), 2, Lecture::Incomplete,
       LIGNE_ILLISIBLE_ARTICLES},
      {"un mot à la place d'un réel", "1 1.5 2 3\n2 poids 2 3\n", 1, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"dernière ligne courte", articles(2) + "3 1.5 2\n", 2, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"mot collé au nombre", "12abc 1 1 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"mot après la dernière ligne", articles(1) + "fin", 1, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"cent lignes puis un mot", articles(100) + "x\n", 100, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"référence trop grande", "2147483648 1 1 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"référence trop petite", "1 1 1 1\n-2147483649 1 1 1\n", 1, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"référence de cent chiffres", std::string(100, '9') + " 1 1 1\n", 0, Lecture::Incomplete,
       LIGNE_ILLISIBLE_ARTICLES},
      {"réel trop grand 1e39", "1 1e39 1 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"réel trop grand 3.5e38", "1 1 3.5e38 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"réel de mille chiffres", "1 1 1 " + std::string(1000, '7') + "\n", 0, Lecture::Incomplete,
       LIGNE_ILLISIBLE_ARTICLES},
      {"inf", "1 inf 1 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"-inf", "1 1 -inf 1\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"nan", "1 1 1 nan\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"octets binaires",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\xff\xfe",
                   11),
       0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"octet nul après une ligne", articles(1) + std::string(1, '\0'), 1, Lecture::Incomplete,
       LIGNE_ILLISIBLE_ARTICLES},
      {"UTF-8 avant une ligne",
       "\xef\xbb\xbf"
       "1 1 1 1\n",
       0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    ecrire(cheminFichier(FichierDonnees::Articles), k.contenu);
    EXPECT_EQ(chargerArticles(), k.lignes);
    EXPECT_EQ(lecture_, k.lecture);
    EXPECT_EQ(erreurs_, k.erreurs);
    EXPECT_EQ(lire(cheminFichier(FichierDonnees::Articles)), k.contenu);  // loading never changes the file
  }
}

TEST_F(Chargement, ValeursLuesAuxBornes) {
  ecrire(cheminFichier(FichierDonnees::Articles), "2147483647 3.4e38 -1.5 0.001\r\n-2147483648\t1e-50\r\n.5 +7\r\n");
  ASSERT_EQ(chargerArticles(), 2);
  EXPECT_EQ(lecture_, Lecture::Entiere);
  EXPECT_EQ(a_.ref[0], 2147483647);
  EXPECT_EQ(a_.poids[0], 3.4e38f);
  EXPECT_EQ(a_.volume[0], -1.5f);  // stored as read, no range check
  EXPECT_EQ(a_.prix[0], 0.001f);
  EXPECT_EQ(a_.ref[1], -2147483647 - 1);
  EXPECT_EQ(a_.poids[1], 0.0f);
  EXPECT_EQ(a_.volume[1], 0.5f);
  EXPECT_EQ(a_.prix[1], 7.0f);
}

TEST_F(Chargement, FichierClientsLuOuArreteAvecAvertissement) {
  const Cas cas[] = {
      {"forme écrite CRLF", "7 4.50 0\r\n8 0.00 1\r\n", 2, Lecture::Entiere, ""},
      {"dernière ligne courte", "7 4.50 0\n8 1.00\n", 1, Lecture::Incomplete, LIGNE_ILLISIBLE_CLIENTS},
      // "%d" reads the 0 of "0.5", then ".5" cannot start the next client number.
      {"état réel", "7 4.50 0.5\n8 1 0\n", 1, Lecture::Incomplete, LIGNE_ILLISIBLE_CLIENTS},
      {"cagnotte inf", "7 inf 0\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_CLIENTS},
      {"état trop grand", "7 1 99999999999\n", 0, Lecture::Incomplete, LIGNE_ILLISIBLE_CLIENTS},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    ecrire(cheminFichier(FichierDonnees::Clients), k.contenu);
    EXPECT_EQ(chargerClients(), k.lignes);
    EXPECT_EQ(lecture_, k.lecture);
    EXPECT_EQ(erreurs_, k.erreurs);
  }
  EXPECT_EQ(cl_.numClient[0], 7);
  EXPECT_EQ(cl_.etat[0], 0);
}

// A missing file is an empty table that is saved normally; a path that cannot be read as a file
// gives the warning and is never written back. Nothing hangs on a pipe with no writer.
TEST_F(Chargement, FichierAbsentIllisibleOuPasUnFichier) {
  EXPECT_EQ(chargerArticles(), -1);
  EXPECT_EQ(lecture_, Lecture::Entiere);
  EXPECT_EQ(erreurs_, ABSENT);

  fs::create_directory(cheminFichier(FichierDonnees::Articles));
  EXPECT_EQ(chargerArticles(), 0);
  EXPECT_EQ(lecture_, Lecture::Incomplete);
  EXPECT_EQ(erreurs_, ILLISIBLE_ARTICLES);
  fs::remove(cheminFichier(FichierDonnees::Articles));

  ASSERT_EQ(::mkfifo(cheminFichier(FichierDonnees::Articles), 0644), 0);
  ::alarm(10);  // a load that waits for a writer ends the test here
  EXPECT_EQ(chargerArticles(), 0);
  ::alarm(0);
  EXPECT_EQ(lecture_, Lecture::Incomplete);
  EXPECT_EQ(erreurs_, ILLISIBLE_ARTICLES);
  fs::remove(cheminFichier(FichierDonnees::Articles));

  // A path through something that is not a folder cannot be opened at all.
  fs::remove("donnee");
  ecrire("donnee", "pas un dossier\n");
  EXPECT_EQ(chargerArticles(), -1);
  EXPECT_EQ(lecture_, Lecture::Incomplete);
  EXPECT_EQ(erreurs_, "fopen: Not a directory\n" + ILLISIBLE_ARTICLES);
}

// Files of 10 MB load in bounded time: blanks before one row, one endless number, and endless
// rows (only the first 100 are kept).
TEST_F(Chargement, FichiersDeDixMegaoctets) {
  const std::size_t dixMo = 10u << 20;
  const struct {
    const char* nom;
    std::string contenu;
    std::int32_t lignes;
    Lecture lecture;
    std::string erreurs;
  } cas[] = {
      {"blancs puis une ligne", std::string(dixMo, ' ') + "1 1 1 1\n", 1, Lecture::Entiere, ""},
      {"un seul nombre", std::string(dixMo, '5'), 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"un seul réel", "1 0." + std::string(dixMo, '5'), 0, Lecture::Incomplete, LIGNE_ILLISIBLE_ARTICLES},
      {"des lignes sans fin", articles(200000), 100, Lecture::Incomplete, PLEIN},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    ecrire(cheminFichier(FichierDonnees::Articles), k.contenu);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(chargerArticles(), k.lignes);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
    EXPECT_EQ(lecture_, k.lecture);
    EXPECT_EQ(erreurs_, k.erreurs);
  }
}

}  // namespace
}  // namespace chariot
