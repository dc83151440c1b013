// Data files that are symbolic links, planted by someone who may write in donnee/: whatever the
// session (the manager's quit, the password change, the client's checkout), a link is neither
// read nor written, the line that names it is printed, the link stays as it was and nothing
// outside donnee/ is written or created. A donnee/ that is itself a link to a folder is used as
// the folder.
//
//   robustesse_liens_symboliques PROGRAM
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "outils.h"

using namespace robustesse;

namespace {

Bilan bilan;

struct SessionType {
  const char* nom;
  std::string reponses;
};

const std::vector<SessionType> SESSIONS = {
    {"le départ du responsable", petiteBoutique::RESP + "5\n120\n2.5\n3\n4.99\n12\n"},
    {"le changement du mot de passe", petiteBoutique::RESP + "11\n0\nnouveau\nnouveau\n3\n12\n"},
    {"la caisse du client", petiteBoutique::CLIENT + "3\n101\n2\n9\n1\n1\n"},
};

std::string ligneDuLien(const std::string& fichier) {
  return "Le fichier donnee/" + fichier + " est un lien symbolique : il n'est ni lu ni écrit, un lien n'est pas suivi.";
}

// Everything under `dossier`, the files with their contents.
std::map<std::string, std::string> contenu(const fs::path& dossier) {
  std::map<std::string, std::string> c;
  if (!fs::exists(dossier)) return c;
  for (const auto& e : fs::recursive_directory_iterator(dossier)) {
    c[fs::relative(e.path(), dossier).string()] = e.is_regular_file() ? lire(e.path()) : "<autre>";
  }
  return c;
}

void lienPlante(const std::string& programme) {
  for (const std::string fichier : {"articles.txt", "client.txt", "mdp.txt"}) {
    for (const bool cibleExiste : {true, false}) {
      for (const SessionType& s : SESSIONS) {
        const std::string cas = std::string(s.nom) + ", donnee/" + fichier + " lien vers un fichier " +
                                (cibleExiste ? "d'un autre" : "absent");
        Dossier d(petiteBoutique::DONNEES);
        const fs::path dehors = d.chemin() / "dehors";
        fs::create_directory(dehors);
        const fs::path cible = dehors / (cibleExiste ? "a_lui.txt" : "absent.txt");
        if (cibleExiste) {
          std::ofstream(cible) << "le fichier d'un autre\n";
        }
        const fs::path lien = d.chemin() / "donnee" / fichier;
        fs::remove(lien);
        fs::create_symlink(cible, lien);
        const auto avant = contenu(dehors);

        const Fin f = lancer(programme, d.chemin(), s.reponses, 10, true);
        if (f.statut != 0 && f.statut != 1) bilan.echec(cas + " : fin " + std::to_string(f.statut));
        // A client session never opens the password file.
        const bool rencontre = fichier != "mdp.txt" || s.reponses.starts_with("1\n");
        if (rencontre && !contient(f.erreur, ligneDuLien(fichier))) {
          bilan.echec(cas + " : le lien n'est pas nommé ; erreur « " + montrer(f.erreur) + " »");
        }
        if (!fs::is_symlink(lien) || fs::read_symlink(lien) != cible) bilan.echec(cas + " : le lien a changé");
        if (contenu(dehors) != avant) bilan.echec(cas + " : un fichier hors de donnee/ a changé ou est apparu");
        // The password file met at the login: what an unopenable one prints there.
        if (fichier == "mdp.txt" && s.reponses.starts_with("1\n") &&
            !contient(f.sortie, "\t Problème ouverture fichier !\n")) {
          bilan.echec(cas + " : la connexion ne dit pas le fichier impossible à ouvrir");
        }
      }
    }
  }
}

void dossierLien(const std::string& programme) {
  for (const SessionType& s : SESSIONS) {
    const std::string cas = std::string(s.nom) + ", donnee lien vers un dossier";
    Dossier d(petiteBoutique::DONNEES);
    fs::rename(d.chemin() / "donnee", d.chemin() / "vrai");
    fs::create_directory_symlink("vrai", d.chemin() / "donnee");
    const auto avant = contenu(d.chemin() / "vrai");
    const Fin f = lancer(programme, d.chemin(), s.reponses, 10, true);
    if (f.statut != 0 || !contient(f.sortie, "Au revoir !\n")) {
      bilan.echec(cas + " : fin " + std::to_string(f.statut) + ", erreur « " + montrer(f.erreur) + " »");
    }
    if (contient(f.erreur, "lien symbolique")) bilan.echec(cas + " : le dossier pris pour un lien de fichier");
    if (!fs::is_symlink(d.chemin() / "donnee")) bilan.echec(cas + " : donnee n'est plus un lien");
    if (contenu(d.chemin() / "vrai") == avant) bilan.echec(cas + " : rien d'enregistré dans le dossier");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_liens_symboliques PROGRAMME\n";
    return 2;
  }
  lienPlante(argv[1]);
  dossierLien(argv[1]);
  return bilan.fin("liens symboliques");
}
