#include "app/core_logic/commun/ecriture_atomique.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace chariot {

int Disque::ouvrirEnEcriture(const char* chemin) { return ::open(chemin, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }
int Disque::creerTemporaire(char* modele) { return ::mkostemp(modele, O_CLOEXEC); }
ssize_t Disque::ecrire(int fd, const void* donnees, size_t n) { return ::write(fd, donnees, n); }
int Disque::synchroniser(int fd) { return ::fsync(fd); }
int Disque::fermer(int fd) { return ::close(fd); }
int Disque::renommer(const char* de, const char* vers) { return ::rename(de, vers); }
int Disque::supprimer(const char* chemin) { return ::unlink(chemin); }

Disque& disqueReel() {
  struct Reel final : Disque {};
  static Reel reel;
  return reel;
}

namespace {

// Holds back the signals that would stop the program halfway through a save.
class SignauxRetenus {
 public:
  SignauxRetenus() {
    sigset_t retenus;
    sigemptyset(&retenus);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&retenus, s);
    sigprocmask(SIG_BLOCK, &retenus, &avant_);
  }
  ~SignauxRetenus() { sigprocmask(SIG_SETMASK, &avant_, nullptr); }
  SignauxRetenus(const SignauxRetenus&) = delete;
  SignauxRetenus& operator=(const SignauxRetenus&) = delete;

 private:
  sigset_t avant_;
};

mode_t umaskCourant() {
  mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

// The file that a save really replaces: the target of a link, so that the link stays a link.
std::string cibleReelle(const char* chemin) {
  struct stat st {};
  if (::lstat(chemin, &st) == 0 && S_ISLNK(st.st_mode)) {
    char reel[PATH_MAX];
    if (::realpath(chemin, reel) != nullptr) return reel;
  }
  return chemin;
}

int ecrireTout(Disque& disque, int fd, std::string_view contenu) {
  while (!contenu.empty()) {
    ssize_t n = disque.ecrire(fd, contenu.data(), contenu.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    contenu.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau, Disque& disque) {
  SignauxRetenus retenus;
  const std::string cible = cibleReelle(chemin);

  mode_t mode = modeNouveau & ~umaskCourant();
  struct stat st {};
  if (::stat(cible.c_str(), &st) == 0) {
    int fd = disque.ouvrirEnEcriture(cible.c_str());
    if (fd < 0) return errno;
    disque.fermer(fd);
    mode = st.st_mode & 07777;
  }

  const std::size_t barre = cible.rfind('/');
  std::string modele = barre == std::string::npos ? std::string() : cible.substr(0, barre + 1);
  modele += '.';
  modele += cible.substr(barre == std::string::npos ? 0 : barre + 1);
  modele += ".XXXXXX";

  int fd = disque.creerTemporaire(modele.data());
  if (fd < 0) return errno;
  int erreur = ::fchmod(fd, mode) != 0 ? errno : 0;
  if (erreur == 0) erreur = ecrireTout(disque, fd, contenu);
  if (erreur == 0 && disque.synchroniser(fd) != 0) erreur = errno;
  if (disque.fermer(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur == 0 && disque.renommer(modele.c_str(), cible.c_str()) != 0) erreur = errno;
  if (erreur != 0) {
    disque.supprimer(modele.c_str());
    return erreur;
  }
  // Make the rename itself last through a power cut; a failure here leaves a whole file all the same.
  std::string dossier = barre == std::string::npos ? std::string(".") : cible.substr(0, barre + 1);
  int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return 0;
}

}  // namespace chariot
