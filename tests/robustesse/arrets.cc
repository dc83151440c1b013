// A kill (SIGKILL) at random moments of sessions that save full tables: afterwards every data file
// is exactly its old contents or its new ones, never a mix, a truncation or nothing. A temporary
// file may outlive the kill; the next session that saves the same file removes it.
//
//   robustesse_arrets PROGRAM [KILLS_PER_SESSION]
//
// The number of kills is fixed, so that a run covers as much on a slow machine as on a fast one:
// the argument, else the environment variable CHARIOT_ARRETS (CI asks for more), else 200.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;

namespace {

struct Session {
  const char* nom;
  std::string entree;
  std::vector<std::string> changes;  // the files a whole session rewrites with other contents
};

// A name left by a killed save: ".<file>.chariot-XXXXXX" beside one of the data files.
bool estTemporaire(const std::string& nom) {
  for (const char* f : {"articles.txt", "client.txt", "mdp.txt"}) {
    const std::string prefixe = std::string("donnee/.") + f + ".chariot-";
    if (nom.size() == prefixe.size() + 6 && nom.compare(0, prefixe.size(), prefixe) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: robustesse_arrets PROGRAMME [ARRETS_PAR_SESSION]\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  const char* demande = argc == 3 ? argv[2] : std::getenv("CHARIOT_ARRETS");
  char* fin = nullptr;
  const long arrets = demande != nullptr && *demande != '\0' ? std::strtol(demande, &fin, 10) : 200;
  if ((fin != nullptr && *fin != '\0') || arrets < 2 || arrets > 1000000) {
    std::cerr << "robustesse_arrets : nombre d'arrêts par session invalide : " << demande << "\n";
    return 2;
  }
  const std::map<std::string, std::string> donnees = {
      {"donnee/articles.txt", articlesPleins()}, {"donnee/client.txt", clientsPleins()}, {"donnee/mdp.txt", MDP}};

  // The manager changes the password (written at once), a few rows, and saves both tables; the
  // client fills a cart, takes from his kitty and saves the client table.
  const Session sessions[] = {
      {"responsable",
       "1\npanier2026\n7\n101\n8\n9\n3.5\n9\n1001\n0\n6\n150\n11\n0\nCaddie\nCaddie\n2\n12\n",
       {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"}},
      {"client", "2\n7\n0\n500\n300\n3\n105\n2\n3\n110\n1\n9\n1\n1\n", {"donnee/client.txt"}},
  };

  Bilan bilan;
  std::mt19937_64 hasard(20261222);
  for (const Session& s : sessions) {
    // Reference runs: the new contents, and how long a session lasts.
    std::map<std::string, std::string> nouveaux;
    std::vector<double> durees;
    for (int i = 0; i < 5; ++i) {
      Dossier d(donnees);
      const Fin f = lancer(programme, d.chemin(), s.entree, 10);
      if (f.statut != 0)
        bilan.echec(std::string(s.nom) + " : session de référence, statut " + std::to_string(f.statut));
      durees.push_back(f.secondes);
      nouveaux = contenuDonnees(d.chemin());
    }
    std::sort(durees.begin(), durees.end());
    const double duree = durees[durees.size() / 2];
    for (const auto& nom : s.changes) {
      if (nouveaux[nom] == donnees.at(nom)) bilan.echec(std::string(s.nom) + " : la session ne change pas " + nom);
    }

    // Kills spread over the whole run, from its start to a little after its usual end.
    int executions = 0, toutAncien = 0, toutNouveau = 0, melanges = 0, restes = 0;
    std::uniform_real_distribution<double> moment(0.0, duree * 1.2);
    Dossier d(donnees);
    while (executions < arrets) {
      d.remettre(donnees);
      const long micro = static_cast<long>(moment(hasard) * 1e6);
      const Fin f = lancer(programme, d.chemin(), s.entree, 10, false, micro);
      ++executions;
      const std::string ou = std::string(s.nom) + ", tué après " + std::to_string(micro) + " µs";
      if (!f.tue && f.statut != 0) bilan.echec(ou + " : fini avant avec le statut " + std::to_string(f.statut));

      bool ancien = true, nouveau = true, reste = false;
      for (const auto& [nom, texte] : contenuDonnees(d.chemin())) {
        if (estTemporaire(nom)) {
          reste = true;
          continue;
        }
        const auto a = donnees.find(nom);
        if (a == donnees.end()) {
          bilan.echec(ou + " : fichier inattendu " + nom);
          continue;
        }
        const bool estAncien = texte == a->second, estNouveau = texte == nouveaux[nom];
        if (!estAncien && !estNouveau)
          bilan.echec(ou + " : " + nom + " n'est ni l'ancien ni le nouveau : " + montrer(texte, 200));
        ancien = ancien && estAncien;
        nouveau = nouveau && estNouveau;
      }
      for (const auto& [nom, texte] : donnees) {
        if (!fs::exists(d.chemin() / nom)) bilan.echec(ou + " : " + nom + " a disparu");
      }
      toutAncien += ancien;
      toutNouveau += nouveau && !ancien;
      melanges += !ancien && !nouveau;
      if (reste) {
        ++restes;
        // The next whole session cleans up after the killed one, and saves normally.
        const auto avant = contenuDonnees(d.chemin());
        d.remettre(donnees);
        for (const auto& [nom, texte] : avant) {
          if (estTemporaire(nom)) std::ofstream(d.chemin() / nom, std::ios::binary) << texte;
        }
        const Fin g = lancer(programme, d.chemin(), s.entree, 10);
        if (g.statut != 0) bilan.echec(ou + " : la session suivante finit avec le statut " + std::to_string(g.statut));
        if (contenuDonnees(d.chemin()) != nouveaux) {
          bilan.echec(ou + " : après la session suivante, donnee/ n'est pas comme après une session entière");
        }
      }
    }
    std::cout << s.nom << " : " << executions << " arrêts (session de " << duree * 1000 << " ms) : " << toutAncien
              << " tout ancien, " << toutNouveau << " tout nouveau, " << melanges << " en cours de sauvegarde, "
              << restes << " avec un fichier temporaire laissé\n";
    // The kills must have come both before and after the saves, or the test proved nothing.
    if (toutAncien == 0 || toutAncien == executions) {
      bilan.echec(std::string(s.nom) + " : les arrêts n'ont pas encadré la sauvegarde");
    }
  }
  return bilan.fin("arrêts en cours de session");
}
