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

// The manager changes the password (written at once), a few rows, and saves both tables; the
// client fills a cart, takes from his kitty and saves the client table.
const Session SESSIONS[] = {
    {"responsable",
     "1\npanier2026\n7\n101\n8\n9\n3.5\n9\n1001\n0\n6\n150\n11\n0\nCaddie\nCaddie\n2\n12\n",
     {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"}},
    {"client", "2\n7\n0\n500\n300\n3\n105\n2\n3\n110\n1\n9\n1\n1\n", {"donnee/client.txt"}},
};

// What a whole session leaves in donnee/, and how long it usually lasts.
struct Reference {
  std::map<std::string, std::string> nouveaux;
  double duree = 0;
};

// Reference runs: without the new contents and the length of a session, a killed one could be
// judged against nothing.
Reference sessionsEntieres(const std::string& programme, Bilan& bilan, const Session& s,
                           const std::map<std::string, std::string>& donnees) {
  Reference r;
  std::vector<double> durees;
  for (int i = 0; i < 5; ++i) {
    Dossier d(donnees);
    const Fin f = lancer(programme, d.chemin(), s.entree, 10);
    if (f.statut != 0) bilan.echec(std::string(s.nom) + " : session de référence, statut " + std::to_string(f.statut));
    durees.push_back(f.secondes);
    r.nouveaux = contenuDonnees(d.chemin());
  }
  std::sort(durees.begin(), durees.end());
  r.duree = durees[durees.size() / 2];
  for (const auto& nom : s.changes) {
    if (r.nouveaux[nom] == donnees.at(nom)) bilan.echec(std::string(s.nom) + " : la session ne change pas " + nom);
  }
  return r;
}

// What one kill left: whether every file is its old contents, whether every file is its new ones,
// and whether a temporary file outlived it.
struct Restes {
  bool ancien = true, nouveau = true, temporaire = false;
};

// A session killed at `micro` µs: a shop must never lose a table, nor find half of one, however
// its program is stopped.
Restes arret(const std::string& programme, Bilan& bilan, const std::string& ou, Dossier& d, const Session& s,
             const std::map<std::string, std::string>& donnees, std::map<std::string, std::string>& nouveaux,
             long micro) {
  const Fin f = lancer(programme, d.chemin(), s.entree, 10, false, micro);
  if (!f.tue && f.statut != 0) bilan.echec(ou + " : fini avant avec le statut " + std::to_string(f.statut));

  Restes r;
  for (const auto& [nom, texte] : contenuDonnees(d.chemin())) {
    if (estTemporaire(nom)) {
      r.temporaire = true;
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
    r.ancien = r.ancien && estAncien;
    r.nouveau = r.nouveau && estNouveau;
  }
  for (const auto& [nom, texte] : donnees) {
    if (!fs::exists(d.chemin() / nom)) bilan.echec(ou + " : " + nom + " a disparu");
  }
  return r;
}

// The whole session after a kill that left a temporary file: it cleans up after the killed one,
// and saves normally, so that such leftovers never pile up.
void sessionApresArret(const std::string& programme, Bilan& bilan, const std::string& ou, Dossier& d, const Session& s,
                       const std::map<std::string, std::string>& donnees,
                       const std::map<std::string, std::string>& nouveaux) {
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

// `arrets` kills spread over the whole run of `s`, from its start to a little after its usual end.
void arretsEnCoursDeSession(const std::string& programme, Bilan& bilan, const Session& s, long arrets,
                            std::mt19937_64& hasard) {
  const std::map<std::string, std::string> donnees = donneesPleines();
  Reference ref = sessionsEntieres(programme, bilan, s, donnees);

  int executions = 0, toutAncien = 0, toutNouveau = 0, melanges = 0, restes = 0;
  std::uniform_real_distribution<double> moment(0.0, ref.duree * 1.2);
  Dossier d(donnees);
  while (executions < arrets) {
    d.remettre(donnees);
    const long micro = static_cast<long>(moment(hasard) * 1e6);
    const std::string ou = std::string(s.nom) + ", tué après " + std::to_string(micro) + " µs";
    const Restes r = arret(programme, bilan, ou, d, s, donnees, ref.nouveaux, micro);
    ++executions;
    toutAncien += r.ancien;
    toutNouveau += r.nouveau && !r.ancien;
    melanges += !r.ancien && !r.nouveau;
    if (r.temporaire) {
      ++restes;
      sessionApresArret(programme, bilan, ou, d, s, donnees, ref.nouveaux);
    }
  }
  std::cout << s.nom << " : " << executions << " arrêts (session de " << ref.duree * 1000 << " ms) : " << toutAncien
            << " tout ancien, " << toutNouveau << " tout nouveau, " << melanges << " en cours de sauvegarde, " << restes
            << " avec un fichier temporaire laissé\n";
  // The kills must have come both before and after the saves, or the test proved nothing.
  if (toutAncien == 0 || toutAncien == executions) {
    bilan.echec(std::string(s.nom) + " : les arrêts n'ont pas encadré la sauvegarde");
  }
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
  Bilan bilan;
  std::mt19937_64 hasard(20261222);
  for (const Session& s : SESSIONS) arretsEnCoursDeSession(programme, bilan, s, arrets, hasard);
  return bilan.fin("arrêts en cours de session");
}
