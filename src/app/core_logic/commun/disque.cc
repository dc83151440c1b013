/*
 * Passes most operations straight to one system call, with its result and errno untouched: a short
 * read, a partial write or an interruption is left to the caller to handle. Temporary names, the
 * working directory and folder listings need loops or buffers of their own. A Descripteur
 * remembers which disk it belongs to, so its close also goes through the virtual call that a test
 * can override.
 */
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

int Disque::ouvrir(int dossier, const char* nom, int drapeaux) { return ::openat(dossier, nom, drapeaux); }

int Disque::creerTemporaire(int dossier, char* modele) {
  const std::size_t n = std::strlen(modele);
  // A shorter name would make the subtraction below point before the start of the text.
  if (n < LONGUEUR_ALEA_TEMPORAIRE) {
    errno = EINVAL;
    return -1;
  }
  // The name is rewritten in place, so the caller finds the name created in its own buffer: with
  // "f.XXXXXX", n is 8 and alea starts at index 2.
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
    // O_EXCL makes the check and the creation one step: a name already taken, even by a symbolic
    // link, gives EEXIST and another draw. Other errors end the loop at once, errno intact.
    const int fd = ::openat(dossier, modele, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

ssize_t Disque::lire(int fd, void* tampon, size_t n) { return ::read(fd, tampon, n); }
ssize_t Disque::ecrire(int fd, const void* donnees, size_t n) { return ::write(fd, donnees, n); }
int Disque::etat(int fd, struct stat& st) { return ::fstat(fd, &st); }
int Disque::etatDe(int dossier, const char* nom, struct stat& st, int drapeaux) {
  return ::fstatat(dossier, nom, &st, drapeaux);
}
ssize_t Disque::lireLien(int dossier, const char* nom, char* tampon, size_t n) {
  return ::readlinkat(dossier, nom, tampon, n);
}
int Disque::verrouiller(int fd, int operation) { return ::flock(fd, operation); }
int Disque::tronquer(int fd, off_t taille) { return ::ftruncate(fd, taille); }
int Disque::changerMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int Disque::changerProprietaire(int fd, uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid); }
int Disque::synchroniser(int fd) { return ::fsync(fd); }
int Disque::fermer(int fd) { return ::close(fd); }
int Disque::renommer(int dossier, const char* de, const char* vers) { return ::renameat(dossier, de, dossier, vers); }
int Disque::supprimer(int dossier, const char* nom) { return ::unlinkat(dossier, nom, 0); }

int Disque::repertoireCourant(std::string& chemin) {
  std::string tampon(4096, '\0');
  for (;;) {
    if (::getcwd(tampon.data(), tampon.size()) != nullptr) {
      chemin.assign(tampon.c_str());
      return 0;
    }
    // Only ERANGE, a buffer too small, is worth another try. Sizes double from 4096 up to 2097152,
    // the first above the limit, where a further failure gives up.
    if (errno != ERANGE || tampon.size() > (1u << 20)) return -1;
    tampon.resize(tampon.size() * 2);
  }
}

int Disque::lister(int dossier, const std::function<void(const char* nom)>& chaque) {
  // The listing reads through a descriptor of its own, so that the folder's stays where it is.
  const int copie = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copie < 0) return -1;
  DIR* d = ::fdopendir(copie);
  // fdopendir takes over the descriptor only when it succeeds; on failure it must still be closed
  // here.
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
