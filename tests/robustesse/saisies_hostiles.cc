// Hostile console input: huge words and numbers, NUL bytes, endless refused answers, random bytes.
// The program must end normally, within a time bound and a memory bound, and change no data file
// it was not asked to change; a password it saves opens the next login.
//
//   robustesse_saisies_hostiles PROGRAM MEASURING_HELPER MEMORY_MB SECONDS
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;
using namespace robustesse::petiteBoutique;

namespace {

// Returns `t` written `n` times, empty when either is empty or zero. The full size is reserved
// first, so the appends never reallocate: fois("x\n", 100000) is 200,000 bytes filled in one
// buffer.
std::string fois(const std::string& t, std::size_t n) {
  std::string r;
  r.reserve(t.size() * n);
  for (std::size_t i = 0; i < n; ++i) r += t;
  return r;
}

// A binary megabyte, 1,048,576 bytes, so CHIFFRES and MOT are single words of that length with no
// line end of their own; each script adds what follows them.
const std::size_t UN_MO = 1u << 20;
const std::string CHIFFRES = std::string(UN_MO, '7');
const std::string MOT = std::string(UN_MO, 'a');

// One scripted run and what it must leave behind. An empty `dansSortie` or `dansErreur` means that
// nothing is looked for on that stream.
struct Cas {
  std::string nom;
  // The whole standard input, held in memory; it may contain NUL bytes, so it has to be built with
  // `octets` or std::string operations and not from a bare literal.
  std::string entree;
  int statut;                        // -1: 0 or 1 both fine (random input)
  std::string dansSortie;            // a text that must appear on standard output
  std::string dansErreur;            // a text that must appear on standard error
  std::vector<std::string> intacts;  // data files that must not change
};

std::vector<Cas> cas() {
  // Most scripts put the hostile part first and then the valid answers that lead out of the
  // program. Finding "Au revoir !" with status 0 therefore shows that the program got through the
  // flood and still understood what came after it.
  std::vector<Cas> c = {
      {"choix d'interface : 100 000 mots refusés", fois("x\n", 100000) + CLIENT + QUITTER_CLIENT, 0, "Au revoir !\n",
       "", SAUF_CLIENTS},
      {"choix d'interface : 100 000 nombres refusés", fois("3\n", 100000) + CLIENT + QUITTER_CLIENT, 0, "Au revoir !\n",
       "", SAUF_CLIENTS},
      {"menu client : 100 000 réponses refusées", CLIENT + fois("8\n", 50000) + fois("abc\n", 50000) + QUITTER_CLIENT,
       0, "Au revoir !\n", "ERREUR : Veuillez entrer un choix valide", SAUF_CLIENTS},
      {"question du budget : 100 000 réponses refusées", "2\n7\n" + fois("5\n", 100000) + "0\n1\n1\n" + QUITTER_CLIENT,
       0, "Au revoir !\n", "ERREUR : Veuillez entrer 1 pour Oui ou 0 pour Non", SAUF_CLIENTS},
      {"numéro de client : 100 000 numéros absents", "2\n" + fois("5\n", 100000) + "7\n0\n1\n1\n" + QUITTER_CLIENT, 0,
       "Au revoir !\n", "ERREUR : Veuillez entrer un numéro de client valide", SAUF_CLIENTS},
      {"menu responsable : 100 000 réponses refusées", RESP + fois("13\n", 50000) + fois("x\n", 50000) + "12\n", 0,
       "Au revoir !\n", "", MDP_SEUL},
      {"mot de passe d'1 Mo", "1\n" + MOT + "\n", 0, "Mot de passe incorrect", "", TOUS},
      {"nouveau mot de passe d'1 Mo", RESP + "11\n0\n" + MOT + "\n12\n", 0, "Mot de passe trop long", "", MDP_SEUL},
      {"confirmation d'1 Mo", RESP + "11\n0\nabc\n" + MOT + "\n3\n12\n", 0, "Erreur lors du changement",
       "pas identiques", MDP_SEUL},
      {"choix d'interface d'1 Mo de chiffres", CHIFFRES + "\n" + CLIENT + QUITTER_CLIENT, 0, "Au revoir !\n", "",
       SAUF_CLIENTS},
      {"numéro de client d'1 Mo de chiffres", "2\n" + CHIFFRES + "\n7\n0\n1\n1\n" + QUITTER_CLIENT, 0, "Au revoir !\n",
       "", SAUF_CLIENTS},
      {"volume d'1 Mo de chiffres", "2\n7\n0\n" + CHIFFRES + "\n1\n1\n" + QUITTER_CLIENT, 0, "Au revoir !\n", "",
       SAUF_CLIENTS},
      {"volume d'1 Mo de décimales", "2\n7\n0\n0." + CHIFFRES + "\n1\n" + QUITTER_CLIENT, 0, "Au revoir !\n", "",
       SAUF_CLIENTS},
      {"budget d'1 Mo de chiffres", "2\n7\n1\n" + CHIFFRES + "\n10\n1\n1\n" + QUITTER_CLIENT, 0, "Au revoir !\n",
       "ERREUR : Veuillez entrer un budget valide", SAUF_CLIENTS},
      {"référence d'1 Mo de chiffres", CLIENT + "3\n" + CHIFFRES + "\n101\n1\n" + QUITTER_CLIENT, 0, "Au revoir !\n",
       "", SAUF_CLIENTS},
      {"menu responsable : nombre d'1 Mo", RESP + CHIFFRES + "\n12\n", 0, "Au revoir !\n", "", MDP_SEUL},
      {"article : poids d'1 Mo de chiffres", RESP + "5\n300\n" + CHIFFRES + "\n1\n1\n1\n12\n", 0, "Au revoir !\n", "",
       MDP_SEUL},
      {"octets nuls", octets("\0\0\0\n2\n\0\n7\n\0 0\n0\n1\n1\n\0\n9\n0\n"), 0, "Au revoir !\n", "", SAUF_CLIENTS},
      {"octet nul dans le mot de passe", octets("1\npanier2026\0zzz\n12\n"), 0, "", "", MDP_SEUL},
      {"1 Mo sans fin de ligne après une réponse refusée", "x" + std::string(UN_MO, 'y'), 1, "", "Fin de l'entrée",
       TOUS},
      {"10 Mo de blancs avant une réponse", "2\n" + fois(" \n\t", 10 * UN_MO / 3) + "7\n0\n1\n1\n" + QUITTER_CLIENT, 0,
       "Au revoir !\n", "", SAUF_CLIENTS},
  };
  // Random bytes after the interface choice (and the password): whatever they ask, the program
  // ends on its own. When the input ends first (status 1), nothing has been saved.
  std::mt19937 hasard(11);
  // Repeated characters weight the draw: of the 36 bytes, four are line ends, so about one byte in
  // nine closes an answer, and 1 and 2 come up three times each. `octets` keeps the NUL, at which
  // a plain conversion from the literal would stop.
  const std::string alphabet = octets("0123456789012345678912\n\n\n\n  -.eaxZ\0\xff");
  // Parity of `i` picks the interface and `i % 4` the kind of bytes: 0 and 1 draw from the
  // alphabet, 2 and 3 from all 256 values. The 16 runs thus cover each of the four pairings four
  // times. They share one generator, so changing the draws of one run changes all the later ones.
  for (int i = 0; i < 16; ++i) {
    std::string t = i % 2 == 0 ? "2\n" : RESP;
    for (int k = 0; k < 20000; ++k) {
      t.push_back(i % 4 < 2 ? alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(hasard)]
                            : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(hasard)));
    }
    c.push_back({"au hasard " + std::to_string(i), t, -1, "", "", {}});
  }
  return c;
}

// A password change fed hostile entries (what follows "11\n0\n"), and the word the next login must
// then open with: the change never leaves a file its login cannot read back.
struct Changement {
  std::string nom;
  // Must supply the new word, its confirmation and the shift, each with its line end, since the
  // menu answer "12" is appended right after.
  std::string entrees;
  std::string mdp;
};

std::vector<Changement> changements() {
  // The entries with a NUL expect the word to stop there: "a\0b" and "a\0c" count as the same word
  // "a", and an entry that starts with a NUL is empty and asked again, until "Caddie" is given
  // twice.
  return {
      {"octets nuls seuls aux deux entrées", octets("\0\n\0\nCaddie\n\0\nCaddie\n3\n"), "Caddie"},
      {"entrées commençant par un octet nul", octets("\0abc\nCaddie\n\0abc\nCaddie\n3\n"), "Caddie"},
      {"octet nul au milieu du mot", octets("a\0b\na\0c\n3\n"), "a"},
      {"octets de contrôle et 0xff", "\x01\x7f\xff\xc3\xa9\n\x01\x7f\xff\xc3\xa9\n5\n", "\x01\x7f\xff\xc3\xa9"},
      {"20 lettres et le plus grand décalage", "abcdefghijklmnoPQRST\nabcdefghijklmnoPQRST\n2147483647\n",
       "abcdefghijklmnoPQRST"},
  };
}

void changerPuisSeConnecter(Bilan& bilan, const std::string& programme, double secondes) {
  for (const Changement& k : changements()) {
    // Each change starts from the original password, which RESP needs to log in; both runs of a
    // case then share this directory, so the second reads the file the first one saved.
    Dossier d(DONNEES);
    const Fin change = lancer(programme, d.chemin(), RESP + "11\n0\n" + k.entrees + "12\n", secondes, true);
    if (change.statut != 0 || change.sortie.find("Mot de passe modifié") == std::string::npos) {
      bilan.echec(k.nom + " : changement non fait, statut " + std::to_string(change.statut) + " : " +
                  montrer(change.erreur));
      // Without a saved change the login below would fail too and count the same fault twice.
      continue;
    }
    // The next run, in the same folder.
    const Fin connexion = lancer(programme, d.chemin(), "1\n" + k.mdp + "\n12\n", secondes, true);
    if (connexion.sortie.find("Mot de passe correct") == std::string::npos) {
      bilan.echec(k.nom + " : connexion refusée ensuite, fichier " + montrer(lire(d.chemin() / "donnee/mdp.txt")) +
                  " : " +
                  montrer(connexion.sortie.substr(connexion.sortie.size() > 200 ? connexion.sortie.size() - 200 : 0)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: robustesse_saisies_hostiles PROGRAMME AIDE_MESURE MEMOIRE_MO SECONDES\n";
    return 2;
  }
  // The program is started in a directory of its own, where a relative path would no longer lead
  // to it.
  const std::string programme = fs::absolute(argv[1]).string();
  mesurerAvec(argv[2]);
  // Converted to kB, the unit of `rssMaxKo`: 64 gives 65536.
  const long memoireKo = std::stol(argv[3]) * 1024;
  const double secondes = std::stod(argv[4]);
  Bilan bilan;
  long pireMemoire = 0;
  double pireTemps = 0;
  for (const Cas& k : cas()) {
    Dossier d(DONNEES);
    // Output is kept only when there is a text to look for in it.
    const Fin f = lancer(programme, d.chemin(), k.entree, secondes, !k.dansSortie.empty());
    const std::string& ou = k.nom;
    pireMemoire = std::max(pireMemoire, f.rssMaxKo);
    pireTemps = std::max(pireTemps, f.secondes);
    // Tested before the signal, because a run killed at the time limit also ends by one and would
    // be reported as a crash.
    if (f.tue) {
      bilan.echec(ou + " : toujours en cours après " + std::to_string(secondes) + " s");
      continue;
    }
    if (f.signal != 0) {
      bilan.echec(ou + " : tué par le signal " + std::to_string(f.signal) + " : " + montrer(f.erreur));
      continue;
    }
    // A negative `k.statut` accepts 0 or 1 and refuses anything else; otherwise the status must
    // match exactly.
    if (k.statut >= 0 ? f.statut != k.statut : (f.statut != 0 && f.statut != 1)) {
      bilan.echec(ou + " : statut " + std::to_string(f.statut) + " : " + montrer(f.erreur));
    }
    if (f.rssMaxKo > memoireKo)
      bilan.echec(ou + " : " + std::to_string(f.rssMaxKo / 1024) + " Mo de mémoire au plus fort");
    if (!k.dansSortie.empty() && f.sortie.find(k.dansSortie) == std::string::npos) {
      bilan.echec(ou + " : « " + k.dansSortie + " » n'est pas sur la sortie : " +
                  montrer(f.sortie.substr(f.sortie.size() > 200 ? f.sortie.size() - 200 : 0)));
    }
    if (!k.dansErreur.empty() && f.erreur.find(k.dansErreur) == std::string::npos) {
      bilan.echec(ou + " : « " + k.dansErreur + " » n'est pas sur l'erreur : " + montrer(f.erreur.substr(0, 200)));
    }
    auto intacts = k.intacts;
    // A random run that ended with status 1 ran out of input before saving, so these two tables
    // must be untouched. With status 0 the list stays empty, as the random answers may have
    // changed the data.
    if (k.statut < 0 && f.statut == 1) intacts = {"donnee/articles.txt", "donnee/client.txt"};
    const auto apres = contenuDonnees(d.chemin());
    for (const auto& nom : intacts) {
      // The count comes first because `at` throws on a missing key; a deleted file is thus
      // reported as changed.
      if (apres.count(nom) == 0 || apres.at(nom) != DONNEES.at(nom)) bilan.echec(ou + " : " + nom + " a changé");
    }
    // The opposite check: an entry that was not there at the start, such as a leftover temporary
    // file, is a failure in every case, random ones included.
    for (const auto& [nom, texte] : apres) {
      if (!DONNEES.count(nom)) bilan.echec(ou + " : fichier en trop " + nom);
    }
  }
  changerPuisSeConnecter(bilan, programme, secondes);
  // The peaks cover the runs of `cas()`, killed ones included, and not the password changes.
  std::cout << "au plus fort : " << pireMemoire / 1024 << " Mo, " << pireTemps << " s\n";
  return bilan.fin("saisies hostiles");
}
