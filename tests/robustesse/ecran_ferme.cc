// A closed screen: the reader of the program's standard output reads its first bytes, then quits.
// The program must not die of it: it stops as at the end of input, with a notice on standard error
// and status 1, and writes no table file; when the failure shows only at its last write, after
// the quit choice has saved, the saved files are those of a normal end.
//
//   robustesse_ecran_ferme PROGRAM
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>

#include "outils.h"
#include "outils/processus.h"

using namespace robustesse;

namespace {

const std::string AVIS = "\nSortie standard fermée : arrêt du programme.\n";

const std::map<std::string, std::string> DONNEES = {
    {"donnee/articles.txt", articlesPleins()},
    {"donnee/client.txt", clientsPleins()},
    {"donnee/mdp.txt", MDP},
};

// Runs the program in `dossier`: reads the first bytes of its standard output (the interface
// choice, written before the first wait), closes that pipe, then sends `entree` at once and leaves
// standard input open, so that only the closed screen can end the run early.
Fin lancerEcranFerme(const std::string& programme, const fs::path& dossier, const std::string& entree) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  outils::Demarrage d;
  d.commande = {programme};
  d.dossier = dossier;
  d.entree = in[0];
  d.sortie = out[1];
  d.erreur = err[1];
  const pid_t pid = outils::demarrer(d);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  Fin f;
  char b[16];
  pollfd p{out[0], POLLIN, 0};
  if (poll(&p, 1, 10000) > 0) {
    const ssize_t n = read(out[0], b, sizeof b);
    if (n > 0) f.sortie.assign(b, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (write(in[1], entree.data(), entree.size()) != static_cast<ssize_t>(entree.size())) {
    std::perror("write");
    std::exit(2);
  }
  // Standard error up to its end, that is until the program ends; 20 s at most.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd e{err[0], POLLIN, 0};
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0 || poll(&e, 1, static_cast<int>(reste.count())) <= 0) {
      kill(pid, SIGKILL);
      f.tue = true;
      break;
    }
    char t[4096];
    const ssize_t n = read(err[0], t, sizeof t);
    if (n <= 0) break;
    f.erreur.append(t, static_cast<std::size_t>(n));
  }
  close(err[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  close(in[1]);
  if (WIFEXITED(st)) f.statut = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) f.signal = WTERMSIG(st);
  return f;
}

struct Cas {
  std::string nom;
  std::string entree;
  bool sauvegarde;  // the quit choice saves before the last write: the files of a normal end
};

// 25 listings of the 100 articles: more than the output buffer holds, so it is written out (and
// found closed) in the middle of the session, the whole input being already read.
std::string listes() {
  std::string t;
  for (int i = 0; i < 25; ++i) t += "1\n";
  return t;
}

const Cas CAS[] = {
    {"client : le menu attend", "2\n7\n0\n1\n1\n", false},
    {"client : une ligne ajoutée, le menu attend", "2\n7\n0\n1\n1\n3\n101\n2\n", false},
    {"responsable : le menu attend après une suppression", "1\npanier2026\n10\n7\n0\n", false},
    {"responsable : tampon plein avant le choix 12", "1\npanier2026\n10\n7\n0\n" + listes() + "12\n", false},
    {"client : dernière écriture après la caisse", "2\n7\n0\n1\n1\n3\n101\n2\n9\n0\n", true},
    // The screen found closed inside checkout's save unit, which ends only after the end's save.
    {"client : une déduction à la caisse", "2\n7\n0\n1\n1\n3\n101\n2\n9\n1\n1\n", true},
    {"responsable : dernière écriture après le choix 12", "1\npanier2026\n10\n7\n0\n12\n", true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_ecran_ferme PROGRAMME\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string programme = fs::absolute(argv[1]).string();
  Bilan bilan;
  for (const Cas& k : CAS) {
    const std::string& ou = k.nom;
    // The files the same answers leave when the screen stays open to the end.
    Dossier normal(DONNEES);
    const Fin n = lancer(programme, normal.chemin(), k.entree, 20);
    const auto avant = contenuDonnees(Dossier(DONNEES).chemin());
    const auto attendus = k.sauvegarde ? contenuDonnees(normal.chemin()) : avant;
    if (k.sauvegarde && (n.statut != 0 || attendus == avant)) {
      bilan.echec(ou + " : la session normale ne sauvegarde rien (statut " + std::to_string(n.statut) + ")");
    }

    Dossier d(DONNEES);
    const Fin f = lancerEcranFerme(programme, d.chemin(), k.entree);
    if (f.tue) {
      bilan.echec(ou + " : toujours en cours après 20 s");
      continue;
    }
    if (f.signal != 0) {
      bilan.echec(ou + " : tué par le signal " + std::to_string(f.signal));
      continue;
    }
    if (f.statut != 1) bilan.echec(ou + " : statut " + std::to_string(f.statut) + " : " + montrer(f.erreur));
    if (!f.erreur.ends_with(AVIS)) bilan.echec(ou + " : standard error " + montrer(f.erreur));
    if (f.sortie.empty()) bilan.echec(ou + " : rien lu de la sortie avant de la fermer");
    if (contenuDonnees(d.chemin()) != attendus) {
      bilan.echec(ou + (k.sauvegarde ? " : fichiers autres que ceux d'une fin normale" : " : un fichier a changé"));
    }
  }
  return bilan.fin("écran fermé");
}
