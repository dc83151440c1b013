// Loaded into the program (LD_PRELOAD) by the driver of the lock's edges: one call on one data file
// is announced to the driver, held until it lets it go, or refused, so that a signal, a key or a
// kill lands exactly there. Nothing else changes: every call goes on to the C library's own
// (dlsym(RTLD_NEXT)).
//
// RETENUE="appel:nom:action" in the environment, where
// - appel is renameat (rename too), openat (open too; for reading only), write, ftruncate or
//   flock;
// - nom is the last part of the file's name (the new name of a rename, the file written or cut,
//   the open folder of a flock), or * for any;
// - action is attendre (announce, then wait for the driver's word before making the call, once:
//   the first matching call, or the n-th with "attendre:n"), annoncer (announce each matching
//   call, then make it) or refuser (each matching call fails with ENOLCK).
// RETENUE_CANAL is a folder holding two FIFOs the driver keeps open: "annonces", where each
// announcement is one line "<pid> <appel> <chemin> <operation> <inode>" (the inode of a
// descriptor's file, else 0), and "reprise", from which a held call reads one byte before it goes
// on.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Action { Aucune, Attendre, Annoncer, Refuser };

struct Regle {
  bool lue = false;
  char appel[32] = "";
  char nom[256] = "";
  Action action = Action::Aucune;
  int rang = 1;  // the matching call held: the first, or the one given
  int vues = 0;  // matching calls seen so far
  bool tenueUneFois = false;
};

Regle regle;

// Read at the first call, not in a constructor: the program may call before constructors run
// (a sanitizer's runtime does).
const Regle& laRegle() {
  if (regle.lue) return regle;
  regle.lue = true;
  const char* r = std::getenv("RETENUE");
  if (r == nullptr) return regle;
  const char* deux = std::strchr(r, ':');
  const char* trois = deux != nullptr ? std::strchr(deux + 1, ':') : nullptr;
  if (trois == nullptr) return regle;
  const auto copier = [](char* vers, std::size_t taille, const char* de, std::size_t n) {
    if (n >= taille) n = taille - 1;
    std::memcpy(vers, de, n);
    vers[n] = '\0';
  };
  copier(regle.appel, sizeof regle.appel, r, static_cast<std::size_t>(deux - r));
  copier(regle.nom, sizeof regle.nom, deux + 1, static_cast<std::size_t>(trois - deux - 1));
  char action[32];
  const char* quatre = std::strchr(trois + 1, ':');
  copier(action, sizeof action, trois + 1,
         quatre != nullptr ? static_cast<std::size_t>(quatre - trois - 1) : std::strlen(trois + 1));
  if (quatre != nullptr) regle.rang = std::atoi(quatre + 1);
  if (std::strcmp(action, "attendre") == 0) regle.action = Action::Attendre;
  if (std::strcmp(action, "annoncer") == 0) regle.action = Action::Annoncer;
  if (std::strcmp(action, "refuser") == 0) regle.action = Action::Refuser;
  return regle;
}

const char* dernierePartie(const char* chemin) {
  const char* barre = std::strrchr(chemin, '/');
  return barre != nullptr ? barre + 1 : chemin;
}

// The path a descriptor stands for now ("?" when it cannot be told).
void cheminDe(int fd, char* chemin, std::size_t taille) {
  char lien[64];
  std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
  const long n = syscall(SYS_readlinkat, AT_FDCWD, lien, chemin, taille - 1);
  if (n <= 0) {
    std::snprintf(chemin, taille, "?");
    return;
  }
  chemin[n] = '\0';
}

// Whether the rule is about `appel` at all: checked before anything else, so that the calls it
// leaves alone (every write to the screen, say) cost nothing more.
bool surAppel(const char* appel) {
  const Regle& r = laRegle();
  return r.action != Action::Aucune && std::strcmp(r.appel, appel) == 0;
}

bool concerne(const char* appel, const char* chemin) {
  if (!surAppel(appel)) return false;
  return std::strcmp(regle.nom, "*") == 0 || std::strcmp(regle.nom, dernierePartie(chemin)) == 0;
}

// The canal's FIFOs are reached by raw system calls: never through the calls interposed here.
int ouvrirCanal(const char* nom, int drapeaux) {
  const char* canal = std::getenv("RETENUE_CANAL");
  if (canal == nullptr) return -1;
  char chemin[4096];
  std::snprintf(chemin, sizeof chemin, "%s/%s", canal, nom);
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, chemin, drapeaux | O_CLOEXEC, 0));
}

void annoncer(const char* appel, const char* chemin, int operation, int fdConcerne) {
  const int erreur = errno;
  struct stat st {};
  if (fdConcerne < 0 || fstat(fdConcerne, &st) != 0) st.st_ino = 0;
  const int fd = ouvrirCanal("annonces", O_WRONLY);
  if (fd >= 0) {
    char ligne[4200];
    const int n = std::snprintf(ligne, sizeof ligne, "%ld %s %s %d %llu\n", static_cast<long>(syscall(SYS_getpid)),
                                appel, chemin, operation, static_cast<unsigned long long>(st.st_ino));
    if (n > 0) {
      const std::size_t taille =
          static_cast<std::size_t>(n) < sizeof ligne ? static_cast<std::size_t>(n) : sizeof ligne - 1;
      syscall(SYS_write, fd, ligne, taille);
    }
    syscall(SYS_close, fd);
  }
  errno = erreur;
}

// What the rule asks before the call; true when the call is to fail with ENOLCK instead.
bool avant(const char* appel, const char* chemin, int operation = 0, int fdConcerne = -1) {
  if (!concerne(appel, chemin)) return false;
  switch (regle.action) {
    case Action::Aucune:
      return false;
    case Action::Refuser:
      return true;
    case Action::Annoncer:
      annoncer(appel, chemin, operation, fdConcerne);
      return false;
    case Action::Attendre:
      if (regle.tenueUneFois || ++regle.vues < regle.rang) return false;
      regle.tenueUneFois = true;
      annoncer(appel, chemin, operation, fdConcerne);
      {
        const int erreur = errno;
        const int fd = ouvrirCanal("reprise", O_RDONLY);
        char octet = 0;
        while (fd >= 0 && syscall(SYS_read, fd, &octet, 1) < 0 && errno == EINTR) {
        }
        if (fd >= 0) syscall(SYS_close, fd);
        errno = erreur;
      }
      return false;
  }
  return false;
}

// The C library's own call, looked up once. No function-local static: the library stays free of
// the C++ runtime, which the program carries inside itself.
template <class F>
F suivante(F& reel, const char* nom) {
  if (reel == nullptr) reel = reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
  return reel;
}

int (*renameatReel)(int, const char*, int, const char*) = nullptr;
int (*renameReel)(const char*, const char*) = nullptr;
int (*openatReel)(int, const char*, int, ...) = nullptr;
int (*openReel)(const char*, int, ...) = nullptr;
int (*openat2Reel)(int, const char*, int) = nullptr;
int (*ftruncateReel)(int, off_t) = nullptr;
int (*flockReel)(int, int) = nullptr;
ssize_t (*writeReel)(int, const void*, size_t) = nullptr;

bool enLecture(int drapeaux) { return (drapeaux & O_ACCMODE) == O_RDONLY; }

}  // namespace

extern "C" {

int renameat(int de, const char* ancien, int vers, const char* nouveau) {
  const auto reel = suivante(renameatReel, "renameat");
  if (avant("renameat", nouveau)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(de, ancien, vers, nouveau);
}

int rename(const char* ancien, const char* nouveau) {
  const auto reel = suivante(renameReel, "rename");
  if (avant("renameat", nouveau)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(ancien, nouveau);
}

int openat(int dossier, const char* chemin, int drapeaux, ...) {
  const auto reel = suivante(openatReel, "openat");
  mode_t mode = 0;
  if ((drapeaux & O_CREAT) != 0 || (drapeaux & O_TMPFILE) == O_TMPFILE) {
    va_list a;
    va_start(a, drapeaux);
    mode = static_cast<mode_t>(va_arg(a, unsigned int));
    va_end(a);
  }
  if (enLecture(drapeaux) && avant("openat", chemin)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(dossier, chemin, drapeaux, mode);
}

// The checked form that the C library's fortified headers call when the flags are known only at
// run time, as in the program's hardened builds.
int __openat_2(int dossier, const char* chemin, int drapeaux) {
  const auto reel = suivante(openat2Reel, "__openat_2");
  if (enLecture(drapeaux) && avant("openat", chemin)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(dossier, chemin, drapeaux);
}

int open(const char* chemin, int drapeaux, ...) {
  const auto reel = suivante(openReel, "open");
  mode_t mode = 0;
  if ((drapeaux & O_CREAT) != 0 || (drapeaux & O_TMPFILE) == O_TMPFILE) {
    va_list a;
    va_start(a, drapeaux);
    mode = static_cast<mode_t>(va_arg(a, unsigned int));
    va_end(a);
  }
  if (enLecture(drapeaux) && avant("openat", chemin)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(chemin, drapeaux, mode);
}

int ftruncate(int fd, off_t taille) {
  const auto reel = suivante(ftruncateReel, "ftruncate");
  char chemin[4096] = "";
  if (surAppel("ftruncate")) cheminDe(fd, chemin, sizeof chemin);
  if (avant("ftruncate", chemin, 0, fd)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(fd, taille);
}

int flock(int fd, int operation) {
  const auto reel = suivante(flockReel, "flock");
  char chemin[4096] = "";
  if (surAppel("flock")) cheminDe(fd, chemin, sizeof chemin);
  if (avant("flock", chemin, operation, fd)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(fd, operation);
}

ssize_t write(int fd, const void* donnees, size_t n) {
  const auto reel = suivante(writeReel, "write");
  char chemin[4096] = "";
  if (surAppel("write")) cheminDe(fd, chemin, sizeof chemin);
  if (avant("write", chemin, 0, fd)) {
    errno = ENOLCK;
    return -1;
  }
  return reel(fd, donnees, n);
}

}  // extern "C"
