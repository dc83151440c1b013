#include "app/core_logic/commun/ecriture_atomique.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/core_logic/commun/descripteur.h"

namespace chariot {

namespace {
// What a temporary file's name carries after ".<name>.", so that the sweep of leftovers can never
// take a file of the user's for one of ours.
constexpr std::string_view MARQUE_TEMPORAIRE = "chariot-";
constexpr std::size_t LONGUEUR_ALEA = 6;
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool caractereAlea(char c) { return ALPHABET.find(c) != std::string_view::npos; }
}  // namespace

int Disque::ouvrirEnEcriture(int dossier, const char* nom) {
  return ::openat(dossier, nom, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int Disque::creerTemporaire(int dossier, char* modele) {
  const std::size_t n = std::strlen(modele);
  if (n < LONGUEUR_ALEA) {
    errno = EINVAL;
    return -1;
  }
  char* const alea = modele + n - LONGUEUR_ALEA;
  for (int essai = 0; essai < 100; ++essai) {
    unsigned char octets[LONGUEUR_ALEA];
    if (::getrandom(octets, sizeof octets, 0) != static_cast<ssize_t>(sizeof octets)) {
      // No random source: the clock and the process number still make clashes unlikely, and a
      // clash is only a retry.
      const auto graine = static_cast<unsigned long>(::getpid()) * 2654435761UL +
                          static_cast<unsigned long>(std::clock()) + static_cast<unsigned long>(essai) * 40503UL;
      for (std::size_t i = 0; i < LONGUEUR_ALEA; ++i) octets[i] = static_cast<unsigned char>(graine >> (i * 5));
    }
    for (std::size_t i = 0; i < LONGUEUR_ALEA; ++i) alea[i] = ALPHABET[octets[i] % ALPHABET.size()];
    const int fd = ::openat(dossier, modele, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

ssize_t Disque::ecrire(int fd, const void* donnees, size_t n) { return ::write(fd, donnees, n); }
int Disque::tronquer(int fd, off_t taille) { return ::ftruncate(fd, taille); }
int Disque::synchroniser(int fd) { return ::fsync(fd); }
int Disque::fermer(int fd) { return ::close(fd); }
int Disque::renommer(int dossier, const char* de, const char* vers) { return ::renameat(dossier, de, dossier, vers); }
int Disque::supprimer(int dossier, const char* nom) { return ::unlinkat(dossier, nom, 0); }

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

// Whether `nom` is one of our temporary files for the target whose prefix is ".<name>.".
bool estTemporaire(std::string_view nom, std::string_view prefixe) {
  if (nom.size() != prefixe.size() + MARQUE_TEMPORAIRE.size() + LONGUEUR_ALEA) return false;
  if (!nom.starts_with(prefixe)) return false;
  nom.remove_prefix(prefixe.size());
  if (!nom.starts_with(MARQUE_TEMPORAIRE)) return false;
  nom.remove_prefix(MARQUE_TEMPORAIRE.size());
  for (char c : nom) {
    if (!caractereAlea(c)) return false;
  }
  return true;
}

// Removes the temporary files that saves of the same target left when their program was killed
// outright. A save in progress holds a lock on its temporary file; a killed one holds none.
void balayer(int dossier, std::string_view prefixe) {
  const int copie = ::dup(dossier);
  if (copie < 0) return;
  DIR* d = ::fdopendir(copie);
  if (d == nullptr) {
    ::close(copie);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    if (!estTemporaire(e->d_name, prefixe)) continue;
    const int fd = ::openat(dossier, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dossier, e->d_name, 0);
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

// Writes the new contents over the old ones in the file itself, then cuts what is left of the old.
int ecrireEnPlace(Disque& disque, int dossier, const char* nom, std::string_view contenu) {
  errno = 0;
  const int fd = disque.ouvrirEnEcriture(dossier, nom);
  if (fd < 0) return erreurSysteme();
  int erreur = ecrireTout(disque, fd, contenu);
  errno = 0;
  if (erreur == 0 && disque.tronquer(fd, static_cast<off_t>(contenu.size())) != 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd) != 0) erreur = erreurSysteme();
  errno = 0;
  if (disque.fermer(fd) != 0 && erreur == 0) erreur = erreurSysteme();
  return erreur;
}

}  // namespace

int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau, Disque& disque,
                       BilanEcriture* bilan) {
  SignauxRetenus retenus;
  BilanEcriture bilanLocal;
  BilanEcriture& b = bilan != nullptr ? *bilan : bilanLocal;
  b = BilanEcriture{};

  std::string cible;
  if (int erreur = cibleReelle(chemin, cible); erreur != 0) return erreur;
  const std::string dossierTexte = dossierDe(cible);
  const std::string nom = cible.substr(dossierTexte.size());
  const Descripteur dossier(
      ::open(dossierTexte.empty() ? "." : dossierTexte.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dossier.get() < 0) return erreurSysteme();

  mode_t mode = modeNouveau & ~umaskCourant() & 07777;
  struct stat st {};
  const bool existe = ::fstatat(dossier.get(), nom.c_str(), &st, 0) == 0;
  if (existe) {
    // Refused before anything is written, as an open for writing would be.
    errno = 0;
    const int fd = disque.ouvrirEnEcriture(dossier.get(), nom.c_str());
    if (fd < 0) return erreurSysteme();
    disque.fermer(fd);
    // Only a regular file can be replaced by another: never a device or a pipe.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    mode = st.st_mode & 07777;
    // A rename would split a file of several hard links in two: the other names would keep the
    // old contents.
    if (st.st_nlink > 1) {
      b.enPlace = true;
      return ecrireEnPlace(disque, dossier.get(), nom.c_str(), contenu);
    }
  }

  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name + ".".
  std::string prefixe = ".";
  prefixe += nom;
  prefixe += '.';
  balayer(dossier.get(), prefixe);

  std::string modele = prefixe;
  modele += MARQUE_TEMPORAIRE;
  modele += "XXXXXX";
  errno = 0;
  const int fd = disque.creerTemporaire(dossier.get(), modele.data());
  if (fd < 0) {
    const int erreur = erreurSysteme();
    // A folder that takes no new file, around a file that may be written: write it in place
    // rather than fail a save that a plain write would manage. Never on a full disk or a
    // read-only file system, where the in-place write could only make things worse.
    if (existe && (erreur == EACCES || erreur == EPERM)) {
      b.enPlace = true;
      return ecrireEnPlace(disque, dossier.get(), nom.c_str(), contenu);
    }
    return erreur;
  }
  // The lock tells a later save that this temporary file is in use; it lives on its own
  // descriptor so that the checked close below is the writing descriptor's last one.
  const Descripteur verrou(::openat(dossier.get(), modele.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (verrou.get() >= 0) ::flock(verrou.get(), LOCK_EX | LOCK_NB);

  int erreur = 0;
  if (existe) (void)!::fchown(fd, st.st_uid, st.st_gid);  // best effort: only root may give a file away
  if (::fchmod(fd, mode) != 0) erreur = erreurSysteme();
  if (erreur == 0) erreur = ecrireTout(disque, fd, contenu);
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd) != 0) erreur = erreurSysteme();
  errno = 0;
  if (disque.fermer(fd) != 0 && erreur == 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.renommer(dossier.get(), modele.c_str(), nom.c_str()) != 0) erreur = erreurSysteme();
  if (erreur != 0) {
    disque.supprimer(dossier.get(), modele.c_str());
    return erreur;
  }

  // Make the rename itself last through a power cut. The file is whole either way, but the caller
  // tells the user that the change might not survive one.
  errno = 0;
  if (disque.synchroniser(dossier.get()) != 0) b.dossierSynchronise = false;
  return 0;
}

}  // namespace chariot
