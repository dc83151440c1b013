// End of input at every byte of a complete session of each interface: the program must end at
// once (within a second) with status 1 and leave every data file as it was. The only data change
// allowed before the end is the password change, which is written as soon as its shift is typed.
//
//   robustesse_coupures PROGRAM
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;

namespace {

// One answer of a session, typed on its own line.
struct Reponse {
  std::string texte;
  int statutSiCoupee = 1;  // status when the input ends inside this answer
  bool ecritMdp = false;   // once read whole, the password file holds the new password
};

struct Session {
  const char* nom;
  std::vector<Reponse> reponses;
};

const std::map<std::string, std::string> DONNEES = {
    {"donnee/articles.txt",
     "\t 101\t  9.00\t 9.50\t 3.20\n\t 102\t  5.00\t 6.00\t 7.49\n\t 103\t  1.00\t 1.20\t 1.15\n"},
    {"donnee/client.txt", "7 4.50 0\n1 12.40 0\n2 0.00 1\n"},
    {"donnee/mdp.txt", MDP},
};

std::vector<Reponse> reponses(std::initializer_list<const char*> textes) {
  std::vector<Reponse> r;
  for (const char* t : textes) r.push_back({t});
  return r;
}

std::vector<Session> sessions() {
  Session client{"client", reponses({"2",   "7", "0", "500", "300", "1",   "2", "3", "101", "2",   "3", "103", "1", "5",
                                     "101", "4", "4", "103", "3",   "102", "3", "6", "3",   "102", "2", "9",   "0"})};
  Session budget{"client avec budget", reponses({"2", "1", "1", "25.5", "10", "10", "3", "102", "4", "9", "1", "5"})};
  // A word cut short is a wrong password: a refused login, which ends the program normally.
  Session resp{"responsable", {{"1"}, {"panier2026", 0}}};
  for (const char* t :
       {"1", "2",   "102", "3", "1", "5", "120", "2.5", "3", "4.99", "7", "101", "8", "9",      "3.5",
        "6", "102", "8",   "9", "9", "1", "0",   "10",  "2", "0",    "4", "11",  "0", "Caddie", "Caddie"}) {
    resp.reponses.push_back({t});
  }
  resp.reponses.push_back({"2", 1, true});
  for (const char* t : {"0", "1", "12"}) resp.reponses.push_back({t});
  return {client, budget, resp};
}

// A session's input in one text, with where each answer starts and ends in it.
struct Entree {
  std::string texte;
  std::vector<std::size_t> debuts, fins;
};

Entree assembler(const Session& s) {
  Entree e;
  for (const Reponse& r : s.reponses) {
    e.debuts.push_back(e.texte.size());
    e.texte += r.texte;
    e.fins.push_back(e.texte.size());
    e.texte += "\n";
  }
  return e;
}

// The files after the whole session, as reference: what a cut after the last answer must leave,
// and the password a cut after its change must keep.
struct Finales {
  std::map<std::string, std::string> fichiers;
  std::string mdpNouveau;
};

Finales sessionEntiere(const std::string& programme, Bilan& bilan, const Session& s, const Entree& e) {
  Dossier d(DONNEES);
  const Fin f = lancer(programme, d.chemin(), e.texte, 5);
  if (f.statut != 0)
    bilan.echec(std::string(s.nom) + " : la session entière finit avec le statut " + std::to_string(f.statut) + " : " +
                montrer(f.erreur));
  Finales r{contenuDonnees(d.chemin()), ""};
  r.mdpNouveau = r.fichiers["donnee/mdp.txt"];
  return r;
}

// Reports every file of `obtenus` that differs from `attendus`, and every one missing.
void verifierDonnees(Bilan& bilan, const std::string& ou, const std::map<std::string, std::string>& obtenus,
                     const std::map<std::string, std::string>& attendus) {
  if (obtenus == attendus) return;
  for (const auto& [nom, texte] : obtenus) {
    auto a = attendus.find(nom);
    if (a == attendus.end())
      bilan.echec(ou + " : fichier en trop " + nom);
    else if (a->second != texte)
      bilan.echec(ou + " : " + nom + " a changé : " + montrer(texte, 120));
  }
  for (const auto& [nom, texte] : attendus) {
    if (!obtenus.count(nom)) bilan.echec(ou + " : " + nom + " a disparu");
  }
}

// The input of `s` cut after `k` bytes: a closed console must end the program at once, without
// touching what the user did not finish.
void coupure(const std::string& programme, Bilan& bilan, Dossier& d, const Session& s, const Entree& e,
             const Finales& finales, std::size_t k) {
  d.remettre(DONNEES);
  const Fin f = lancer(programme, d.chemin(), e.texte.substr(0, k), 5);
  const std::string ou = std::string(s.nom) + ", entrée coupée après " + std::to_string(k) + " octets (…" +
                         montrer(e.texte.substr(k > 20 ? k - 20 : 0, k > 20 ? 20 : k)) + ")";

  // What this cut should give.
  int statut = 0;
  bool mdpChange = false;
  for (std::size_t i = 0; i < s.reponses.size(); ++i) {
    if (k <= e.debuts[i]) {
      statut = 1;
      break;
    }
    if (k < e.fins[i]) {
      statut = s.reponses[i].statutSiCoupee;
      break;
    }
    mdpChange = mdpChange || s.reponses[i].ecritMdp;
  }
  std::map<std::string, std::string> attendus = DONNEES;
  if (k >= e.fins.back()) attendus = finales.fichiers;                            // the whole session
  if (statut == 1 && mdpChange) attendus["donnee/mdp.txt"] = finales.mdpNouveau;  // saved before the cut

  if (f.tue || f.signal != 0) {
    bilan.echec(ou + " : " + (f.tue ? "toujours en cours après 5 s" : "tué par le signal " + std::to_string(f.signal)));
    return;
  }
  if (f.secondes > 1.0) bilan.echec(ou + " : " + std::to_string(f.secondes) + " s pour finir");
  if (f.statut != statut) {
    bilan.echec(ou + " : statut " + std::to_string(f.statut) + " au lieu de " + std::to_string(statut) + " ; " +
                montrer(f.erreur.substr(f.erreur.size() > 200 ? f.erreur.size() - 200 : 0)));
  }
  verifierDonnees(bilan, ou, contenuDonnees(d.chemin()), attendus);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_coupures PROGRAMME\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  Bilan bilan;
  int executions = 0;
  for (const Session& s : sessions()) {
    const Entree e = assembler(s);
    const Finales finales = sessionEntiere(programme, bilan, s, e);
    Dossier d(DONNEES);
    for (std::size_t k = 0; k <= e.texte.size(); ++k) {
      coupure(programme, bilan, d, s, e, finales, k);
      ++executions;
    }
  }
  return bilan.fin("coupures de l'entrée : " + std::to_string(executions) + " exécutions");
}
