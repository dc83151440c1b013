// A standard input other than a plain blocking one. A pipe left non-blocking, from the start or
// from the middle of a session, is waited on: the program sleeps until each answer comes (it never
// spins meanwhile), and the session ends normally and saves. A standard input that fails ends the
// session as its end does: status 1, the notice, no table written.
//
//   robustesse_entree_standard PROGRAM
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "outils.h"
#include "outils/processus.h"

using namespace robustesse;

namespace {

const std::map<std::string, std::string> DONNEES = {
    {"donnee/articles.txt", "\t 101\t  9.00\t 9.50\t 3.20\n"},
    {"donnee/client.txt", "7 4.50 0\n"},
    {"donnee/mdp.txt", MDP},
};

// Client 7, no budget, a vehicle of 1 l and 1 kg; two of article 101 (6.40, a kitty of 0.64);
// checkout without deduction. Each answer is typed once its question is on screen.
const std::vector<std::string> REPONSES = {"2\n", "7\n", "0\n", "1\n", "1\n", "3\n", "101\n", "2\n", "9\n", "0\n"};
// Once the vehicle is given: the menu is on screen.
constexpr std::size_t MILIEU = 5;
const std::string CLIENTS_APRES = "7 5.14 0\n";

const std::string FIN_DE_SAISIE =
    "\nFin de l'entrée standard : arrêt du programme ; les tables ne sont pas enregistrées.\n";

// The state of process `pid` as /proc tells it: 'R' running, 'S' asleep, 'Z' ended...; 0 when gone.
char etat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string t;
  std::getline(in, t);
  const std::size_t k = t.rfind(')');
  return k == std::string::npos || k + 2 >= t.size() ? 0 : t[k + 2];
}

// One run of the program on a standard input the driver writes to as a person answers.
class Execution {
 public:
  Execution(const std::string& programme, const fs::path& dossier, bool nonBloquanteDesLeDepart) {
    if (pipe2(entree_, O_CLOEXEC) != 0 || pipe2(sortie_, O_CLOEXEC) != 0 || pipe2(erreur_, O_CLOEXEC) != 0) {
      std::perror("pipe");
      std::exit(2);
    }
    if (nonBloquanteDesLeDepart) rendreNonBloquante();
    outils::Demarrage d;
    d.commande = {programme};
    d.dossier = dossier;
    d.entree = entree_[0];
    d.sortie = sortie_[1];
    d.erreur = erreur_[1];
    pid_ = outils::demarrer(d);
    // The reading end stays open here too: its flags are the program's, and can change under it.
    close(sortie_[1]);
    close(erreur_[1]);
    fcntl(sortie_[0], F_SETFL, O_NONBLOCK);
    fcntl(erreur_[0], F_SETFL, O_NONBLOCK);
  }
  ~Execution() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {entree_[0], entree_[1], sortie_[0], erreur_[0]}) {
      if (fd >= 0) close(fd);
    }
  }
  Execution(const Execution&) = delete;
  Execution& operator=(const Execution&) = delete;

  // The program's standard input non-blocking from now on, as another program on the same input
  // may set it.
  void rendreNonBloquante() { fcntl(entree_[0], F_SETFL, fcntl(entree_[0], F_GETFL) | O_NONBLOCK); }

  // Waits (10 s at most) until the program has written more than `deja` bytes on standard output
  // and sleeps: it waits for its next answer, without spinning. Empty then; otherwise what it did.
  std::string attendreQuestion(std::size_t deja) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limite) {
      vidanger(10);
      const char e = etat(pid_);
      if (e == 'Z' || e == 0) return "fini avant elle";
      if (sortie.size() > deja && e == 'S') return "";
    }
    return "jamais endormi en l'attendant en 10 s";
  }
  void repondre(const std::string& r) {
    if (write(entree_[1], r.data(), r.size()) != static_cast<ssize_t>(r.size())) {
      std::perror("write");
      std::exit(2);
    }
  }
  // Waits (10 s at most) for the end; its exit status, or -1 when it had to be killed.
  int attendreFin() {
    close(entree_[1]);
    entree_[1] = -1;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int st = 0;
    while (waitpid(pid_, &st, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > limite) return -1;
      vidanger(10);
    }
    pid_ = -1;
    vidanger(0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  std::string sortie, erreur;

 private:
  // Takes what the program has written, waiting at most `ms` milliseconds for it.
  void vidanger(int ms) {
    pollfd p[2] = {{sortie_[0], POLLIN, 0}, {erreur_[0], POLLIN, 0}};
    poll(p, 2, ms);
    char b[65536];
    for (auto [fd, texte] : {std::pair{sortie_[0], &sortie}, std::pair{erreur_[0], &erreur}}) {
      for (;;) {
        const ssize_t n = read(fd, b, sizeof b);
        if (n <= 0) break;
        texte->append(b, static_cast<std::size_t>(n));
      }
    }
  }

  int entree_[2] = {-1, -1}, sortie_[2] = {-1, -1}, erreur_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// The whole client session, answer by answer; the input non-blocking from the start, or from the
// moment the menu first waits.
void sessionNonBloquante(Bilan& bilan, const std::string& programme, bool desLeDepart) {
  const std::string ou = desLeDepart ? "non bloquante dès le départ" : "non bloquante au milieu de la session";
  Dossier d(DONNEES);
  Execution x(programme, d.chemin(), desLeDepart);
  std::size_t deja = 0;
  for (std::size_t i = 0; i < REPONSES.size(); ++i) {
    if (const std::string quoi = x.attendreQuestion(deja); !quoi.empty()) {
      bilan.echec(ou + " : réponse " + std::to_string(i + 1) + " (" + montrer(REPONSES[i]) + ") : " + quoi + " : " +
                  montrer(x.erreur));
      return;
    }
    if (!desLeDepart && i == MILIEU) x.rendreNonBloquante();
    deja = x.sortie.size();
    x.repondre(REPONSES[i]);
  }
  const int statut = x.attendreFin();
  if (statut != 0) bilan.echec(ou + " : statut " + std::to_string(statut) + " : " + montrer(x.erreur));
  const std::string fin = "Au revoir !\n";
  if (x.sortie.size() < fin.size() || x.sortie.compare(x.sortie.size() - fin.size(), fin.size(), fin) != 0) {
    bilan.echec(ou + " : la sortie ne finit pas sur « Au revoir ! » : " + montrer(x.sortie));
  }
  if (!x.erreur.empty()) bilan.echec(ou + " : erreur : " + montrer(x.erreur));
  auto attendus = DONNEES;
  attendus["donnee/client.txt"] = CLIENTS_APRES;
  if (contenuDonnees(d.chemin()) != attendus) bilan.echec(ou + " : fichier des clients non enregistré");
}

// Standard input that cannot be read (a directory): the end of the session, with its notice.
void entreeEnErreur(Bilan& bilan, const std::string& programme) {
  const std::string ou = "entrée illisible";
  Dossier d(DONNEES);
  const int dossier = open(d.chemin().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int erreur[2];
  if (dossier < 0 || pipe2(erreur, O_CLOEXEC) != 0) {
    std::perror("open");
    std::exit(2);
  }
  outils::Demarrage dem;
  dem.commande = {programme};
  dem.dossier = d.chemin();
  dem.entree = dossier;
  dem.erreur = erreur[1];
  const pid_t pid = outils::demarrer(dem);
  close(dossier);
  close(erreur[1]);
  std::string texte;
  char b[4096];
  for (;;) {
    pollfd p{erreur[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) {
      kill(pid, SIGKILL);
      bilan.echec(ou + " : toujours en cours après 10 s");
      break;
    }
    const ssize_t n = read(erreur[0], b, sizeof b);
    if (n <= 0) break;
    texte.append(b, static_cast<std::size_t>(n));
  }
  close(erreur[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 1) bilan.echec(ou + " : statut attendu 1");
  if (texte != FIN_DE_SAISIE) bilan.echec(ou + " : erreur : " + montrer(texte));
  if (contenuDonnees(d.chemin()) != DONNEES) bilan.echec(ou + " : un fichier de données a changé");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_entree_standard PROGRAMME\n";
    return 2;
  }
  const std::string programme = fs::absolute(argv[1]).string();
  signal(SIGPIPE, SIG_IGN);
  Bilan bilan;
  sessionNonBloquante(bilan, programme, true);
  sessionNonBloquante(bilan, programme, false);
  entreeEnErreur(bilan, programme);
  return bilan.fin("entrée standard");
}
