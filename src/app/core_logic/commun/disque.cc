#include "app/core_logic/commun/disque.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace chariot {

namespace {
// Makes `appel` again for as long as a signal interrupts it.
template <class Appel>
auto sansInterruption(Appel appel) {
  for (;;) {
    errno = 0;
    auto r = appel();
    if (r >= 0 || errno != EINTR) return r;
  }
}
}  // namespace

int Disque::ouvrir(int dossier, const char* nom, int drapeaux) {
  return sansInterruption([&] { return appelOuvrir(dossier, nom, drapeaux); });
}
int Disque::creerTemporaire(int dossier, char* modele) {
  return sansInterruption([&] { return appelCreerTemporaire(dossier, modele); });
}
ssize_t Disque::lire(int fd, void* tampon, size_t n) {
  return sansInterruption([&] { return appelLire(fd, tampon, n); });
}
ssize_t Disque::ecrire(int fd, const void* donnees, size_t n) {
  return sansInterruption([&] { return appelEcrire(fd, donnees, n); });
}
off_t Disque::positionner(int fd, off_t position) {
  return sansInterruption([&] { return appelPositionner(fd, position); });
}
int Disque::etat(int fd, struct stat& st) {
  return sansInterruption([&] { return appelEtat(fd, st); });
}
int Disque::etatDe(int dossier, const char* nom, struct stat& st, int drapeaux) {
  return sansInterruption([&] { return appelEtatDe(dossier, nom, st, drapeaux); });
}
int Disque::verrouiller(int fd, int operation) {
  // The wait for a lock is timed by the signal that interrupts it: the caller sees it.
  if ((operation & LOCK_NB) == 0 && (operation & (LOCK_EX | LOCK_SH)) != 0) {
    errno = 0;
    return appelVerrouiller(fd, operation);
  }
  return sansInterruption([&] { return appelVerrouiller(fd, operation); });
}
int Disque::tronquer(int fd, off_t taille) {
  return sansInterruption([&] { return appelTronquer(fd, taille); });
}
int Disque::changerMode(int fd, mode_t mode) {
  return sansInterruption([&] { return appelChangerMode(fd, mode); });
}
int Disque::changerProprietaire(int fd, uid_t uid, gid_t gid) {
  return sansInterruption([&] { return appelChangerProprietaire(fd, uid, gid); });
}
int Disque::synchroniser(int fd) {
  return sansInterruption([&] { return appelSynchroniser(fd); });
}
// Linux has let the descriptor go even when close is interrupted: another try could close a
// descriptor opened meanwhile.
int Disque::fermer(int fd) {
  errno = 0;
  return appelFermer(fd);
}
int Disque::renommer(int dossier, const char* de, const char* vers) {
  return sansInterruption([&] { return appelRenommer(dossier, de, vers); });
}
int Disque::supprimer(int dossier, const char* nom) {
  return sansInterruption([&] { return appelSupprimer(dossier, nom); });
}
int Disque::repertoireCourant(std::string& chemin) {
  errno = 0;
  return appelRepertoireCourant(chemin);
}
int Disque::lister(int dossier, const std::function<void(const char* nom)>& chaque) {
  return sansInterruption([&] { return appelLister(dossier, chaque); });
}

int Disque::appelOuvrir(int dossier, const char* nom, int drapeaux) { return ::openat(dossier, nom, drapeaux); }

int Disque::appelCreerTemporaire(int dossier, char* modele) {
  const std::size_t n = std::strlen(modele);
  if (n < LONGUEUR_ALEA_TEMPORAIRE) {
    errno = EINVAL;
    return -1;
  }
  char* const alea = modele + n - LONGUEUR_ALEA_TEMPORAIRE;
  for (int essai = 0; essai < 100; ++essai) {
    unsigned char octets[LONGUEUR_ALEA_TEMPORAIRE];
    if (::getrandom(octets, sizeof octets, 0) != static_cast<ssize_t>(sizeof octets)) {
      // No random source: the clock and the process number still make clashes unlikely, and a
      // clash is only a retry.
      const auto graine = static_cast<unsigned long>(::getpid()) * 2654435761UL +
                          static_cast<unsigned long>(std::clock()) + static_cast<unsigned long>(essai) * 40503UL;
      for (std::size_t i = 0; i < LONGUEUR_ALEA_TEMPORAIRE; ++i)
        octets[i] = static_cast<unsigned char>(graine >> (i * 5));
    }
    for (std::size_t i = 0; i < LONGUEUR_ALEA_TEMPORAIRE; ++i)
      alea[i] = ALPHABET_TEMPORAIRE[octets[i] % ALPHABET_TEMPORAIRE.size()];
    const int fd = ::openat(dossier, modele, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

ssize_t Disque::appelLire(int fd, void* tampon, size_t n) { return ::read(fd, tampon, n); }
ssize_t Disque::appelEcrire(int fd, const void* donnees, size_t n) { return ::write(fd, donnees, n); }
int Disque::appelEtat(int fd, struct stat& st) { return ::fstat(fd, &st); }
int Disque::appelEtatDe(int dossier, const char* nom, struct stat& st, int drapeaux) {
  return ::fstatat(dossier, nom, &st, drapeaux);
}
int Disque::appelVerrouiller(int fd, int operation) { return ::flock(fd, operation); }
off_t Disque::appelPositionner(int fd, off_t position) { return ::lseek(fd, position, SEEK_SET); }
int Disque::appelTronquer(int fd, off_t taille) { return ::ftruncate(fd, taille); }
int Disque::appelChangerMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int Disque::appelChangerProprietaire(int fd, uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); }
int Disque::appelSynchroniser(int fd) { return ::fsync(fd); }
int Disque::appelFermer(int fd) { return ::close(fd); }
int Disque::appelRenommer(int dossier, const char* de, const char* vers) {
  return ::renameat(dossier, de, dossier, vers);
}
int Disque::appelSupprimer(int dossier, const char* nom) { return ::unlinkat(dossier, nom, 0); }

int Disque::appelRepertoireCourant(std::string& chemin) {
  std::string tampon(4096, '\0');
  for (;;) {
    if (::getcwd(tampon.data(), tampon.size()) != nullptr) {
      chemin.assign(tampon.c_str());
      return 0;
    }
    if (errno != ERANGE || tampon.size() > (1u << 20)) return -1;
    tampon.resize(tampon.size() * 2);
  }
}

int Disque::appelLister(int dossier, const std::function<void(const char* nom)>& chaque) {
  // The listing reads through a descriptor of its own, so that the folder's stays where it is.
  const int copie = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copie < 0) return -1;
  DIR* d = ::fdopendir(copie);
  if (d == nullptr) {
    ::close(copie);
    return -1;
  }
  while (const dirent* e = ::readdir(d)) chaque(e->d_name);
  ::closedir(d);
  return 0;
}

Disque& disqueReel() {
  struct Reel final : Disque {};
  static Reel reel;
  return reel;
}

Descripteur& Descripteur::operator=(Descripteur&& autre) noexcept {
  if (this != &autre) {
    // Must come before disque_ changes, so that the old descriptor is closed through its own disk.
    fermer();
    disque_ = autre.disque_;
    fd_ = autre.fd_;
    autre.fd_ = -1;
  }
  return *this;
}

int Descripteur::fermer() {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  // Cleared before the close, whatever its result: a second call or the destructor then does
  // nothing, instead of closing a number the system may have reused.
  fd_ = -1;
  return disque_->fermer(fd);
}

}  // namespace chariot
