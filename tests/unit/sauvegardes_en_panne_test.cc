// Every save of a whole session with each of its file calls failing in turn: what the session
// tells must match what the file holds. The saves: the manager's quit (both files), the password
// change, checkout's deduction and the client's end save, each atomic and in place (the file with
// a second hard link). Each call of the save is failed with EIO, with ENOSPC where a write or a
// flush may meet a full disk, and interrupted (EINTR) or cut short where the system may do so:
// - the new contents in the file: the success text, and no failure; a flush or a cut that failed
//   once the contents were in is told by a warning;
// - the old contents: no success text, and the failure told;
// - an interruption or a short count changes nothing at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/disque.h"
#include "main/programme.h"
#include "outils/console_fichiers.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

enum class Genre {
  Ouvrir,
  Creer,
  Lire,
  Ecrire,
  Positionner,
  Etat,
  EtatDe,
  Verrouiller,
  Tronquer,
  Mode,
  Proprietaire,
  Synchroniser,
  Fermer,
  Renommer,
  Supprimer,
  Lister
};

enum class Panne {
  Erreur,        // fails with `erreur`
  Interruption,  // interrupted once by a signal (EINTR)
  Court,         // a read or a write that takes only part of what it is given
};

// The real disk, every call of the save counted; call number `rang` of the save fails as told.
// The save's calls are those from the `tenuesAvant`+1-th hold of the folder on (its open as a
// folder): the loads and reads before it are left alone.
class DisqueEnPanne final : public Disque {
 public:
  int tenuesAvant = 0;
  int rang = -1;
  Panne panne = Panne::Erreur;
  int erreur = EIO;
  std::vector<Genre> vus;  // the save's calls, in order
  bool touche = false;     // the failure was made

 protected:
  int appelOuvrir(int dossier, const char* nom, int drapeaux) override {
    if ((drapeaux & O_DIRECTORY) != 0 && std::string_view(nom) == "donnee") ++tenues_;
    if (echoue(Genre::Ouvrir)) return -1;
    return Disque::appelOuvrir(dossier, nom, drapeaux);
  }
  int appelCreerTemporaire(int dossier, char* modele) override {
    if (echoue(Genre::Creer)) return -1;
    return Disque::appelCreerTemporaire(dossier, modele);
  }
  ssize_t appelLire(int fd, void* tampon, size_t n) override {
    if (echoue(Genre::Lire)) return -1;
    return Disque::appelLire(fd, tampon, court_ && n > 1 ? n / 2 : n);
  }
  ssize_t appelEcrire(int fd, const void* donnees, size_t n) override {
    if (echoue(Genre::Ecrire)) return -1;
    return Disque::appelEcrire(fd, donnees, court_ && n > 1 ? n / 2 : n);
  }
  off_t appelPositionner(int fd, off_t position) override {
    if (echoue(Genre::Positionner)) return -1;
    return Disque::appelPositionner(fd, position);
  }
  int appelEtat(int fd, struct stat& st) override {
    if (echoue(Genre::Etat)) return -1;
    return Disque::appelEtat(fd, st);
  }
  int appelEtatDe(int dossier, const char* nom, struct stat& st, int drapeaux) override {
    if (echoue(Genre::EtatDe)) return -1;
    return Disque::appelEtatDe(dossier, nom, st, drapeaux);
  }
  int appelVerrouiller(int fd, int operation) override {
    if (echoue(Genre::Verrouiller)) return -1;
    return Disque::appelVerrouiller(fd, operation);
  }
  int appelTronquer(int fd, off_t taille) override {
    if (echoue(Genre::Tronquer)) return -1;
    return Disque::appelTronquer(fd, taille);
  }
  int appelChangerMode(int fd, mode_t mode) override {
    if (echoue(Genre::Mode)) return -1;
    return Disque::appelChangerMode(fd, mode);
  }
  int appelChangerProprietaire(int fd, uid_t uid, gid_t gid) override {
    if (echoue(Genre::Proprietaire)) return -1;
    return Disque::appelChangerProprietaire(fd, uid, gid);
  }
  int appelSynchroniser(int fd) override {
    if (echoue(Genre::Synchroniser)) return -1;
    return Disque::appelSynchroniser(fd);
  }
  int appelFermer(int fd) override {
    // The system lets the descriptor go even when it reports a failure.
    const int r = Disque::appelFermer(fd);
    if (echoue(Genre::Fermer)) return -1;
    return r;
  }
  int appelRenommer(int dossier, const char* de, const char* vers) override {
    if (echoue(Genre::Renommer)) return -1;
    return Disque::appelRenommer(dossier, de, vers);
  }
  int appelSupprimer(int dossier, const char* nom) override {
    if (echoue(Genre::Supprimer)) return -1;
    return Disque::appelSupprimer(dossier, nom);
  }
  int appelLister(int dossier, const std::function<void(const char* nom)>& chaque) override {
    if (echoue(Genre::Lister)) return -1;
    return Disque::appelLister(dossier, chaque);
  }

 private:
  // Whether this call fails; a call cut short goes on with `court_` set.
  bool echoue(Genre g) {
    court_ = false;
    if (tenues_ <= tenuesAvant) return false;
    const int ici = static_cast<int>(vus.size());
    vus.push_back(g);
    if (ici != rang) return false;
    touche = true;
    switch (panne) {
      case Panne::Erreur:
        errno = erreur;
        return true;
      case Panne::Interruption:
        errno = EINTR;
        return true;
      case Panne::Court:
        court_ = true;
        return false;
    }
    return false;
  }

  int tenues_ = 0;
  bool court_ = false;
};

// What a session tells of one file, and what it may leave in it.
struct RegleFichier {
  const char* chemin;
  std::string succes;               // the text told only when the file holds the new contents ("": none)
  std::vector<std::string> echecs;  // texts of which one tells that it does not
  std::string autre;                // what else it may hold, told as not saved ("": nothing else):
                                    // a deduction not saved whose end save went through holds the
                                    // cart's credits without the deduction
  bool ancienPossible = true;       // false: one failed call cannot leave the old contents (a
                                    // deduction not saved is tried again by the end save)
};

struct Session {
  const char* nom;
  std::string reponses;
  int tenuesAvant;  // the holds of the folder before the save: the loads and the reads
  std::vector<RegleFichier> fichiers;
};

const std::string ARTICLES = "\t 101\t  9.00\t 9.50\t 3.20\n\t 102\t  5.00\t 6.00\t 7.49\n";
const std::string CLIENTS = "1 12.40 0\n2 0.00 0\n";
const std::string MDP = "sdqlhu2026 3";  // panier2026 shifted by 3
const char* const AVERTISSEMENT = "pourrait encore perdre ce changement";

const std::vector<std::string> ECHECS_ARTICLES = {"\n Problème ouverture ficher\n", "donnee/articles.txt n'a pas",
                                                  "de donnee/articles.txt a échoué"};
const std::vector<std::string> ECHECS_CLIENTS = {"fopen: ", "donnee/client.txt n'a pas",
                                                 "de donnee/client.txt a échoué"};

std::vector<Session> sessions() {
  return {
      {"le départ du responsable",
       "1\npanier2026\n5\n120\n2.5\n3\n4.99\n8\n9\n12\n",
       2,
       {{"donnee/articles.txt", "Sauvegarde des articles effectuée.", ECHECS_ARTICLES, ""},
        {"donnee/client.txt", "Sauvegarde des clients effectuée.", ECHECS_CLIENTS, ""}}},
      {"le changement du mot de passe",
       "1\npanier2026\n11\n0\nnouveau\nnouveau\n3\n",
       2,
       {{"donnee/mdp.txt",
         "\t Mot de passe modifié !",
         {"Erreur lors du changement de mot de passe", "donnee/mdp.txt n'a pas", "de donnee/mdp.txt a échoué"},
         ""}}},
      {"la déduction de la caisse",
       "2\n1\n0\n300\n150\n3\n101\n2\n9\n1\n1\n",
       2,
       {{"donnee/client.txt", "Montant déduit de la cagnotte avec succès.", ECHECS_CLIENTS, "1 13.04 0\n2 0.00 0\n",
         false}}},
      {"l'enregistrement de fin de session",
       "2\n1\n0\n300\n150\n3\n101\n2\n9\n0\n",
       2,
       {{"donnee/client.txt", "", ECHECS_CLIENTS, ""}}},
  };
}

bool contient(const std::string& texte, const std::string& morceau) { return texte.find(morceau) != std::string::npos; }

// Whether `tient` reads as `contenu`: itself, or, in place after a cut that failed, followed by the
// line ends that padded it to the old length.
bool litComme(const std::string& tient, const std::string& contenu) {
  return tient.starts_with(contenu) && tient.find_first_not_of('\n', contenu.size()) == std::string::npos;
}

class SauvegardesEnPanne : public DossierDeTravail {
 protected:
  // One run of `s` on fresh files (in place: each with a second hard link); what it told.
  std::string executer(const Session& s, bool enPlace, DisqueEnPanne& disque) {
    fs::remove_all("donnee");
    fs::remove_all("liens");
    fs::create_directory("donnee");
    fs::create_directory("liens");
    for (const auto& [nom, contenu] :
         std::map<std::string, std::string>{{"articles.txt", ARTICLES}, {"client.txt", CLIENTS}, {"mdp.txt", MDP}}) {
      std::ofstream("donnee/" + nom, std::ios::binary) << contenu;
      if (enPlace) fs::create_hard_link("donnee/" + nom, "liens/" + nom);
    }
    ConsoleFichiers c(s.reponses);
    static_cast<void>(executerProgramme(*c, disque));
    return c.sortie() + c.erreur();
  }
};

TEST_F(SauvegardesEnPanne, CeQuiEstDitEstCeQueLeFichierContient) {
  for (const Session& s : sessions()) {
    for (const bool enPlace : {false, true}) {
      SCOPED_TRACE(std::string(s.nom) + (enPlace ? ", en place" : ", atomique"));
      DisqueEnPanne propre;
      propre.tenuesAvant = s.tenuesAvant;
      const std::string ditPropre = executer(s, enPlace, propre);
      std::map<std::string, std::string> avant{
          {"donnee/articles.txt", ARTICLES}, {"donnee/client.txt", CLIENTS}, {"donnee/mdp.txt", MDP}};
      std::map<std::string, std::string> nouveau;
      for (const RegleFichier& f : s.fichiers) {
        nouveau[f.chemin] = lire(f.chemin);
        ASSERT_NE(nouveau[f.chemin], avant[f.chemin]) << f.chemin;
        if (!f.succes.empty()) {
          ASSERT_TRUE(contient(ditPropre, f.succes)) << ditPropre;
        }
      }
      ASSERT_FALSE(propre.vus.empty());

      for (std::size_t rang = 0; rang < propre.vus.size(); ++rang) {
        const Genre g = propre.vus[rang];
        std::vector<std::pair<Panne, int>> pannes = {{Panne::Erreur, EIO}};
        if (g == Genre::Ecrire || g == Genre::Synchroniser || g == Genre::Tronquer) {
          pannes.emplace_back(Panne::Erreur, ENOSPC);
        }
        // Close is never made again (the descriptor is gone); a wait for the lock is told.
        if (g != Genre::Fermer) pannes.emplace_back(Panne::Interruption, 0);
        if (g == Genre::Lire || g == Genre::Ecrire) pannes.emplace_back(Panne::Court, 0);

        for (const auto& [panne, erreur] : pannes) {
          SCOPED_TRACE(testing::Message() << "appel " << rang << " (genre " << static_cast<int>(g) << "), panne "
                                          << static_cast<int>(panne) << ", errno " << erreur);
          DisqueEnPanne d;
          d.tenuesAvant = s.tenuesAvant;
          d.rang = static_cast<int>(rang);
          d.panne = panne;
          d.erreur = erreur;
          const std::string dit = executer(s, enPlace, d);
          if (!d.touche) continue;  // the run went another way before that call
          if (panne != Panne::Erreur) {
            EXPECT_EQ(dit, ditPropre);
            for (const RegleFichier& f : s.fichiers) EXPECT_EQ(lire(f.chemin), nouveau[f.chemin]) << f.chemin;
            continue;
          }
          bool toutNouveau = true;
          for (const RegleFichier& f : s.fichiers) {
            SCOPED_TRACE(f.chemin);
            const std::string tient = lire(f.chemin);
            const bool succes = !f.succes.empty() && contient(dit, f.succes);
            bool echec = false;
            for (const std::string& e : f.echecs) echec = echec || contient(dit, e);
            if (enPlace) {
              EXPECT_EQ(lire(fs::path("liens") / fs::path(f.chemin).filename()), tient);
            }
            if (litComme(tient, nouveau[f.chemin])) {
              EXPECT_FALSE(echec) << dit;
              if (!f.succes.empty()) {
                EXPECT_TRUE(succes) << dit;
              }
            } else if (tient == avant[f.chemin] || (!f.autre.empty() && tient == f.autre)) {
              toutNouveau = false;
              EXPECT_FALSE(succes) << dit;
              EXPECT_TRUE(echec) << dit;
              if (!f.ancienPossible) {
                EXPECT_NE(tient, avant[f.chemin]) << dit;
              }
            } else {
              toutNouveau = false;
              EXPECT_TRUE(contient(dit, "peut-être abîmé")) << "neither the old contents nor the new: " << tient << "\n"
                                                            << dit;
            }
          }
          // Every file saved: anything told beyond the usual is the warning of a flush or a cut that
          // failed once the contents were in, and such a failure is told.
          if (toutNouveau && (dit != ditPropre || g == Genre::Synchroniser || g == Genre::Tronquer)) {
            EXPECT_TRUE(contient(dit, AVERTISSEMENT)) << dit;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace chariot
