// Replacing a data file whole, so that it is at every moment either its old contents or the new.
//
// The new contents go to a temporary file beside the target; every write, the flush to disk and
// the close are checked, and only then is the temporary file renamed over the target. On any
// failure the temporary file is removed and the target stays as it was. Interruption signals are
// held back while a file is being replaced, so Ctrl-C cannot leave a temporary file behind, and a
// file size limit makes the write fail instead of killing the program. A temporary file can only
// outlive a program killed outright (SIGKILL, power cut); the next save of the same file removes it.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace chariot {

// The system calls a save makes, behind a seam so that tests can make each of them fail. A failing
// call returns -1 with errno set, as the system does.
class Disque {
 public:
  virtual int ouvrirEnEcriture(const char* chemin);         // open(O_WRONLY) of an existing file
  virtual int creerTemporaire(char* modele);                 // mkstemp
  virtual ssize_t ecrire(int fd, const void* donnees, size_t n);
  virtual int synchroniser(int fd);                          // fsync
  virtual int fermer(int fd);
  virtual int renommer(const char* de, const char* vers);
  virtual int supprimer(const char* chemin);

 protected:
  ~Disque() = default;
};

// The real disk.
Disque& disqueReel();

// Writes `contenu` as the whole new contents of `chemin`. A link is followed: the file it leads to
// is replaced and the link stays. An existing target keeps its permission bits (and its owner when
// the system allows it); a new one gets `modeNouveau` less the umask. Returns 0 when the file was
// replaced, or the errno of the first failure: the target exists but cannot be opened for writing
// (checked before anything is written), it is not a regular file (EINVAL), the temporary file
// cannot be made (a missing or read-only directory), or a write, flush, close or rename failed (a
// full disk). The target is then unchanged and nothing is left behind.
int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau,
                       Disque& disque = disqueReel());

}  // namespace chariot
