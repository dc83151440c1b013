// The disk: every system call the program makes on a file or a folder, behind one seam, so that
// tests can make any of them fail or wait.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace chariot {

// What creerTemporaire puts in place of the six 'X' of a temporary file's name.
inline constexpr std::size_t LONGUEUR_ALEA_TEMPORAIRE = 6;
inline constexpr std::string_view ALPHABET_TEMPORAIRE =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The calls on files and folders. A failing call returns -1 with errno set, as the system does.
// `dossier` is a descriptor of a folder (or AT_FDCWD); names are relative to it.
//
// A call that a signal interrupts (EINTR) is made again, here and nowhere else, but two: the wait
// for a lock (verrouiller without LOCK_NB), whose interruption is how the wait is timed, and close,
// after which Linux has already let the descriptor go. A test overrides the protected calls one by
// one (appel...) and so sees every try.
class Disque {
 public:
  int ouvrir(int dossier, const char* nom, int drapeaux);  // openat, mode 0 (no O_CREAT)
  // Creates a new file of mode 0600, its name made from `modele` by replacing its last six 'X'
  // with random letters and digits (as mkstemp does, in the folder given).
  int creerTemporaire(int dossier, char* modele);
  ssize_t lire(int fd, void* tampon, size_t n);                             // read
  ssize_t ecrire(int fd, const void* donnees, size_t n);                    // write
  off_t positionner(int fd, off_t position);                                // lseek from the start
  int etat(int fd, struct stat& st);                                        // fstat
  int etatDe(int dossier, const char* nom, struct stat& st, int drapeaux);  // fstatat
  int verrouiller(int fd, int operation);                                   // flock
  int tronquer(int fd, off_t taille);                                       // ftruncate
  int changerMode(int fd, mode_t mode);                                     // fchmod
  int changerProprietaire(int fd, uid_t uid, gid_t gid);                    // fchown
  int synchroniser(int fd);                                                 // fsync, of a file or a folder
  int fermer(int fd);                                                       // close, never made again
  int renommer(int dossier, const char* de, const char* vers);              // renameat
  int supprimer(int dossier, const char* nom);                              // unlinkat
  // The working directory's path (getcwd); -1 when it cannot be told.
  int repertoireCourant(std::string& chemin);
  // Calls `chaque` with every name of the folder (readdir); -1 when it cannot be listed.
  int lister(int dossier, const std::function<void(const char* nom)>& chaque);

 protected:
  ~Disque() = default;

  // The system's own calls, each tried once.
  virtual int appelOuvrir(int dossier, const char* nom, int drapeaux);
  virtual int appelCreerTemporaire(int dossier, char* modele);
  virtual ssize_t appelLire(int fd, void* tampon, size_t n);
  virtual ssize_t appelEcrire(int fd, const void* donnees, size_t n);
  virtual off_t appelPositionner(int fd, off_t position);
  virtual int appelEtat(int fd, struct stat& st);
  virtual int appelEtatDe(int dossier, const char* nom, struct stat& st, int drapeaux);
  virtual int appelVerrouiller(int fd, int operation);
  virtual int appelTronquer(int fd, off_t taille);
  virtual int appelChangerMode(int fd, mode_t mode);
  virtual int appelChangerProprietaire(int fd, uid_t uid, gid_t gid);
  virtual int appelSynchroniser(int fd);
  virtual int appelFermer(int fd);
  virtual int appelRenommer(int dossier, const char* de, const char* vers);
  virtual int appelSupprimer(int dossier, const char* nom);
  virtual int appelRepertoireCourant(std::string& chemin);
  virtual int appelLister(int dossier, const std::function<void(const char* nom)>& chaque);
};

// The real disk, a seam without state of its own.
Disque& disqueReel();

// An open descriptor with one owner, closed through its disk when the owner goes.
class Descripteur {
 public:
  Descripteur() = default;
  Descripteur(Disque& disque, int fd) : disque_(&disque), fd_(fd) {}
  ~Descripteur() { fermer(); }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  Descripteur(Descripteur&& autre) noexcept : disque_(autre.disque_), fd_(autre.fd_) { autre.fd_ = -1; }
  Descripteur& operator=(Descripteur&& autre) noexcept;

  // The descriptor, or -1 when none is held.
  int get() const { return fd_; }
  bool valide() const { return fd_ >= 0; }
  // Closes now; the close's own result (0, or -1 with errno), 0 when nothing was held.
  int fermer();

 private:
  Disque* disque_ = nullptr;
  int fd_ = -1;
};

}  // namespace chariot
