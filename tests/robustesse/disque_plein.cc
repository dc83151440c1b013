// A save that cannot be written whole (a file size limit stands for a full disk): the program
// reports it with the message of an open failure of that file, keeps the old file byte for byte,
// leaves no temporary file, and ends normally. A file that fits is still saved.
//
//   robustesse_disque_plein PROGRAM
#include <iostream>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;

namespace {

const std::string ERREUR_ARTICLES = "\n Problème ouverture ficher\n";
const std::string ERREUR_CLIENTS = "fopen: File too large\n";
const std::string ERREUR_MDP = "Erreur lors de l'ouverture du fichier.\n";

const std::string CHANGEMENT_MDP = "1\npanier2026\n11\n0\nCaddies\nCaddies\n2\n12\n";

// One session whose saves meet a file size limit.
struct Cas {
  const char* nom;
  std::string entree;
  long limite;
  std::vector<std::string> erreurs;  // on standard error, in this order
  std::vector<std::string> gardes;   // files that must stay as they were
  std::vector<std::string> sauves;   // files that must have been rewritten
  std::vector<std::string> dansSortie;
};

// The limits sit just under the size of a table, so that one table fits and not the other.
std::vector<Cas> lesCas(long tailleArticles, long tailleClients) {
  return {
      {"responsable, aucune table ne tient",
       "1\npanier2026\n7\n101\n8\n9\n3.5\n9\n1001\n0\n12\n",
       100,
       {ERREUR_ARTICLES, ERREUR_CLIENTS},
       {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"},
       {},
       {"Au revoir !\n"}},
      {"responsable, seuls les clients tiennent",
       "1\npanier2026\n7\n101\n8\n9\n3.5\n9\n1001\n0\n12\n",
       tailleArticles - 1,
       {ERREUR_ARTICLES},
       {"donnee/articles.txt", "donnee/mdp.txt"},
       {"donnee/client.txt"},
       {"Sauvegarde des clients effectuée.\n", "Au revoir !\n"}},
      {"client, la table des clients ne tient pas",
       "2\n7\n0\n500\n300\n3\n105\n2\n9\n0\n",
       tailleClients - 1,
       {ERREUR_CLIENTS},
       {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"},
       {},
       {"Au revoir !\n"}},
      {"responsable, le mot de passe ne tient pas",
       CHANGEMENT_MDP,
       8,
       {ERREUR_MDP, ERREUR_ARTICLES, ERREUR_CLIENTS},
       {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"},
       {},
       {"\t/!/ Erreur lors du changement de mot de passe. /!/\n", "Au revoir !\n"}},
  };
}

// Every message of `attendus` on `erreur`, in this order.
void verifierErreurs(Bilan& bilan, const std::string& ou, const std::vector<std::string>& attendus,
                     const std::string& erreur) {
  std::size_t depuis = 0;
  for (const auto& m : attendus) {
    const std::size_t i = erreur.find(m, depuis);
    if (i == std::string::npos) {
      bilan.echec(ou + " : « " + montrer(m) + " » manque sur l'erreur (dans l'ordre) : " + montrer(erreur));
      break;
    }
    depuis = i + m.size();
  }
}

// A save on a full disk: the user is told, and never left with a table cut short nor a stray file.
void sauvegardeSurDisquePlein(const std::string& programme, Bilan& bilan,
                              const std::map<std::string, std::string>& donnees, const Cas& k) {
  const std::string ou = k.nom;
  Dossier d(donnees);
  const Fin f = lancer(programme, d.chemin(), k.entree, 10, true, std::nullopt, k.limite);
  if (f.tue || f.signal != 0 || f.statut != 0) {
    bilan.echec(ou + " : fin anormale (statut " + std::to_string(f.statut) + ", signal " + std::to_string(f.signal) +
                ") : " + montrer(f.erreur));
    return;
  }
  verifierErreurs(bilan, ou, k.erreurs, f.erreur);
  for (const auto& m : k.dansSortie) {
    if (!contient(f.sortie, m)) bilan.echec(ou + " : « " + montrer(m) + " » manque sur la sortie");
  }
  const auto apres = contenuDonnees(d.chemin());
  for (const auto& nom : k.gardes) {
    if (apres.count(nom) == 0 || apres.at(nom) != donnees.at(nom)) bilan.echec(ou + " : " + nom + " a changé");
  }
  for (const auto& nom : k.sauves) {
    if (apres.count(nom) == 0 || apres.at(nom) == donnees.at(nom)) bilan.echec(ou + " : " + nom + " n'a pas été sauvé");
  }
  for (const auto& [nom, texte] : apres) {
    if (!donnees.count(nom)) bilan.echec(ou + " : fichier laissé " + nom);
  }
}

// The old password still opens the manager interface after the failed change: a full disk must
// never lock the manager out.
void ancienMotDePasseApresEchec(const std::string& programme, Bilan& bilan,
                                const std::map<std::string, std::string>& donnees) {
  Dossier d(donnees);
  lancer(programme, d.chemin(), CHANGEMENT_MDP, 10, false, std::nullopt, 8);
  const Fin f = lancer(programme, d.chemin(), "1\npanier2026\n12\n", 10, true);
  if (!contient(f.sortie, "Mot de passe correct")) bilan.echec("l'ancien mot de passe ne passe plus après l'échec");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_disque_plein PROGRAMME\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  const std::map<std::string, std::string> donnees = donneesPleines();
  const long tailleArticles = static_cast<long>(donnees.at("donnee/articles.txt").size());
  const long tailleClients = static_cast<long>(donnees.at("donnee/client.txt").size());
  if (tailleClients >= tailleArticles) {
    std::cerr << "les données d'essai doivent avoir plus d'articles que de clients (en octets)\n";
    return 2;
  }
  Bilan bilan;
  for (const Cas& k : lesCas(tailleArticles, tailleClients)) sauvegardeSurDisquePlein(programme, bilan, donnees, k);
  ancienMotDePasseApresEchec(programme, bilan, donnees);
  return bilan.fin("disque plein");
}
