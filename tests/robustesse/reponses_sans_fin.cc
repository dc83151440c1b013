// Answers without end: a gibibyte streamed as one password, one menu answer, one number. The
// program must read them through, end normally, within a time bound, with a peak memory that
// stays under a bound far below what it reads, and change no data file it was not asked to.
// Then password files far too large for any password: refused at once, in bounded memory.
//
//   robustesse_reponses_sans_fin PROGRAM MEASURING_HELPER MEMORY_MB SECONDS [--sanitiseurs]
//
// With --sanitiseurs (a build with AddressSanitizer, which needs memory of its own far beyond any
// limit), the run with a memory limit is left out.
#include <iostream>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;
using namespace robustesse::petiteBoutique;

namespace {

const std::uint64_t UN_GIO = std::uint64_t{1} << 30;

struct Cas {
  std::string nom;
  Flux entree;
  std::string dansSortie;            // a text that must appear on standard output
  std::string dansErreur;            // a text that must appear on standard error
  std::vector<std::string> intacts;  // data files that must not change
};

const std::vector<Cas> CAS = {
    // Right at its start, then endless: still refused, however much follows.
    {"mot de passe d'1 Gio commençant par le bon",
     {"1\npanier2026", "a", UN_GIO, "\n"},
     "Mot de passe incorrect",
     "",
     TOUS},
    {"menu client : réponse d'1 Gio de chiffres",
     {CLIENT, "7", UN_GIO, "\n" + QUITTER_CLIENT},
     "Au revoir !\n",
     "ERREUR : Veuillez entrer un choix valide",
     SAUF_CLIENTS},
    {"nouveau mot de passe d'1 Gio", {RESP + "11\n0\n", "b", UN_GIO, "\n12\n"}, "Mot de passe trop long", "", MDP_SEUL},
    {"volume d'1 Gio de décimales",
     {"2\n7\n0\n0.", "7", UN_GIO, "\n1\n" + QUITTER_CLIENT},
     "Au revoir !\n",
     "",
     SAUF_CLIENTS},
};

// The bounds every run must keep.
struct Bornes {
  double secondes;
  long memoireKo;
};

// One endless answer: however much the user types, the program must neither run out of memory
// nor hang, and must still end as it would on a short answer.
void reponseSansFin(const std::string& programme, Bilan& bilan, const Cas& k, const Bornes& b) {
  Dossier d(DONNEES);
  const Fin f = lancerFlux(programme, d.chemin(), k.entree, b.secondes, true);
  const std::string& ou = k.nom;
  std::cout << ou << " : " << f.rssMaxKo / 1024 << " Mo au plus fort, " << f.secondes << " s\n";
  if (f.tue) {
    bilan.echec(ou + " : toujours en cours après " + std::to_string(b.secondes) + " s");
    return;
  }
  if (f.signal != 0) {
    bilan.echec(ou + " : tué par le signal " + std::to_string(f.signal) + " : " + montrer(f.erreur));
    return;
  }
  if (f.statut != 0) bilan.echec(ou + " : statut " + std::to_string(f.statut) + " : " + montrer(f.erreur));
  if (f.rssMaxKo > b.memoireKo) bilan.echec(ou + " : " + std::to_string(f.rssMaxKo / 1024) + " Mo au plus fort");
  if (f.sortie.find(k.dansSortie) == std::string::npos) {
    bilan.echec(ou + " : « " + k.dansSortie + " » n'est pas sur la sortie : " +
                montrer(f.sortie.substr(f.sortie.size() > 200 ? f.sortie.size() - 200 : 0)));
  }
  if (f.erreur.find(k.dansErreur) == std::string::npos) {
    bilan.echec(ou + " : « " + k.dansErreur + " » n'est pas sur l'erreur : " + montrer(f.erreur.substr(0, 200)));
  }
  const auto apres = contenuDonnees(d.chemin());
  for (const auto& nom : k.intacts) {
    if (apres.count(nom) == 0 || apres.at(nom) != DONNEES.at(nom)) bilan.echec(ou + " : " + nom + " a changé");
  }
  for (const auto& [nom, texte] : apres) {
    if (!DONNEES.count(nom)) bilan.echec(ou + " : fichier en trop " + nom);
  }
}

// A password file far larger than any password.
struct Enorme {
  std::string nom;
  std::string contenu;
  std::uint64_t taille;  // the file is then extended (sparse) to this size
  long memoire;          // the limit of the data segment, or 0
};

// With 8 MiB left for data, a 16 MiB word; then a sparse gibibyte of NUL bytes, within a second.
std::vector<Enorme> enormes(bool sanitiseurs) {
  std::vector<Enorme> e = {{"fichier de mot de passe de 16 Mio", std::string(16u << 20, 'a') + " 3", 0, 8l << 20},
                           {"fichier de mot de passe creux d'1 Gio", "", UN_GIO, 0}};
  // A build with AddressSanitizer needs memory of its own far beyond any limit.
  if (sanitiseurs) e.erase(e.begin());
  return e;
}

// Only the start of a password file is read, so the login refuses a huge one at once ("Problème
// ouverture fichier"), in the memory of any other session: a damaged file must not bring the
// shop's machine down.
void motDePasseEnorme(const std::string& programme, Bilan& bilan, const Enorme& e, const Bornes& b) {
  auto donnees = DONNEES;
  donnees["donnee/mdp.txt"] = e.contenu;
  Dossier d(donnees);
  if (e.taille != 0) fs::resize_file(d.chemin() / "donnee/mdp.txt", e.taille);
  const Fin f = lancerFlux(programme, d.chemin(), {"1\npanier2026\n", "", 0, ""}, 1.0, true,
                           e.memoire != 0 ? std::optional<long>(e.memoire) : std::nullopt);
  const std::string& ou = e.nom;
  std::cout << ou << " : " << f.rssMaxKo / 1024 << " Mo au plus fort, " << f.secondes << " s\n";
  if (f.tue || f.signal != 0) {
    bilan.echec(ou + " : arrêté (signal " + std::to_string(f.signal) + ") : " + montrer(f.erreur));
    return;
  }
  if (f.statut != 0 || f.sortie.find("\t Problème ouverture fichier !\n") == std::string::npos) {
    bilan.echec(ou + " : statut " + std::to_string(f.statut) + " : " + montrer(f.sortie.substr(0, 300)) +
                montrer(f.erreur));
  }
  if (f.rssMaxKo > b.memoireKo) bilan.echec(ou + " : " + std::to_string(f.rssMaxKo / 1024) + " Mo au plus fort");
  if (e.taille == 0 && contenuDonnees(d.chemin()) != donnees) bilan.echec(ou + " : un fichier a changé");
}

}  // namespace

int main(int argc, char** argv) {
  const bool sanitiseurs = argc == 6 && std::string(argv[5]) == "--sanitiseurs";
  if (argc != 5 && !sanitiseurs) {
    std::cerr << "usage: robustesse_reponses_sans_fin PROGRAMME AIDE_MESURE MEMOIRE_MO SECONDES [--sanitiseurs]\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  mesurerAvec(argv[2]);
  const long memoireKo = std::stol(argv[3]) * 1024;
  const double secondes = std::stod(argv[4]);
  const Bornes bornes{secondes, memoireKo};
  Bilan bilan;
  for (const Cas& k : CAS) reponseSansFin(programme, bilan, k, bornes);
  for (const Enorme& e : enormes(sanitiseurs)) motDePasseEnorme(programme, bilan, e, bornes);
  return bilan.fin("réponses sans fin");
}
