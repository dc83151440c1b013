#include "app/core_logic/commun/ecriture_atomique.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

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

// The error of the call that just failed; never 0, which would read as a success.
int erreurSysteme() { return errno != 0 ? errno : EIO; }

// Holds back the signals that would stop the program halfway through a save, and makes a file
// size limit fail the write (EFBIG) instead of killing the program.
class SignauxRetenus {
 public:
  SignauxRetenus() {
    sigset_t retenus;
    sigemptyset(&retenus);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&retenus, s);
    sigprocmask(SIG_BLOCK, &retenus, &avant_);
    struct sigaction ignorer {};
    ignorer.sa_handler = SIG_IGN;
    sigemptyset(&ignorer.sa_mask);
    sigaction(SIGXFSZ, &ignorer, &xfszAvant_);
  }
  ~SignauxRetenus() {
    sigaction(SIGXFSZ, &xfszAvant_, nullptr);
    sigprocmask(SIG_SETMASK, &avant_, nullptr);
  }
  SignauxRetenus(const SignauxRetenus&) = delete;
  SignauxRetenus& operator=(const SignauxRetenus&) = delete;

 private:
  sigset_t avant_;
  struct sigaction xfszAvant_ {};
};

mode_t umaskCourant() {
  mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

// The folder part of a path, with its final '/', or "" for a bare name.
std::string dossierDe(const std::string& chemin) {
  const std::size_t barre = chemin.rfind('/');
  return barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
}

// The file that a save really replaces: the end of a chain of links, existing or not, so that a
// link stays a link and the file it leads to gets the new contents.
int cibleReelle(const char* chemin, std::string& cible) {
  cible = chemin;
  for (int sauts = 0; sauts < 40; ++sauts) {
    struct stat st {};
    if (::lstat(cible.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char lien[PATH_MAX];
    const ssize_t n = ::readlink(cible.c_str(), lien, sizeof lien);
    if (n < 0) return erreurSysteme();
    if (n == 0 || static_cast<std::size_t>(n) >= sizeof lien) return ENAMETOOLONG;
    std::string suite(lien, static_cast<std::size_t>(n));
    cible = suite.front() == '/' ? suite : dossierDe(cible) + suite;
  }
  return ELOOP;
}

// Removes the temporary files that saves of the same target left when their program was killed
// outright. A save in progress holds a lock on its temporary file; a killed one holds none.
void balayer(const std::string& dossier, const std::string& prefixe) {
  DIR* d = ::opendir(dossier.empty() ? "." : dossier.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string nom = e->d_name;
    if (nom.size() != prefixe.size() + 6 || nom.compare(0, prefixe.size(), prefixe) != 0) continue;
    const std::string chemin = dossier + nom;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(chemin.c_str());
    }
    ::close(fd);
  }
  ::closedir(d);
}

int ecrireTout(Disque& disque, int fd, std::string_view contenu) {
  while (!contenu.empty()) {
    errno = 0;
    const ssize_t n = disque.ecrire(fd, contenu.data(), contenu.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return erreurSysteme();
    if (n == 0) return ENOSPC;
    contenu.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau, Disque& disque) {
  SignauxRetenus retenus;
  std::string cible;
  if (int erreur = cibleReelle(chemin, cible); erreur != 0) return erreur;

  mode_t mode = modeNouveau & ~umaskCourant() & 07777;
  struct stat st {};
  const bool existe = ::stat(cible.c_str(), &st) == 0;
  if (existe) {
    // Refused before anything is written, as an open for writing would be.
    errno = 0;
    const int fd = disque.ouvrirEnEcriture(cible.c_str());
    if (fd < 0) return erreurSysteme();
    disque.fermer(fd);
    // Only a regular file can be replaced by another: never a device or a pipe.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    mode = st.st_mode & 07777;
  }

  const std::string dossier = dossierDe(cible);
  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name + ".".
  std::string prefixe = ".";
  prefixe += std::string_view(cible).substr(dossier.size());
  prefixe += '.';
  balayer(dossier, prefixe);

  std::string modele = dossier + prefixe + "XXXXXX";
  errno = 0;
  const int fd = disque.creerTemporaire(modele.data());
  if (fd < 0) return erreurSysteme();
  // The lock tells a later save that this temporary file is in use; it lives on its own
  // descriptor so that the checked close below is the writing descriptor's last one.
  const int verrou = ::open(modele.c_str(), O_RDONLY | O_CLOEXEC);
  if (verrou >= 0) ::flock(verrou, LOCK_EX | LOCK_NB);

  int erreur = 0;
  if (existe) (void)!::fchown(fd, st.st_uid, st.st_gid);  // best effort: only root may give a file away
  if (::fchmod(fd, mode) != 0) erreur = erreurSysteme();
  if (erreur == 0) erreur = ecrireTout(disque, fd, contenu);
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd) != 0) erreur = erreurSysteme();
  errno = 0;
  if (disque.fermer(fd) != 0 && erreur == 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.renommer(modele.c_str(), cible.c_str()) != 0) erreur = erreurSysteme();
  if (erreur != 0) disque.supprimer(modele.c_str());
  if (verrou >= 0) ::close(verrou);
  if (erreur != 0) return erreur;

  // Make the rename itself last through a power cut; a failure here leaves a whole file all the same.
  const int d = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return 0;
}

}  // namespace chariot
