// Replacing a data file whole, so that it is at every moment either its old contents or the new.
//
// The new contents go to a temporary file beside the target; every write, the flush to disk and
// the close are checked, and only then is the temporary file renamed over the target. On any
// failure the temporary file is removed and the target stays as it was. Interruption signals are
// held back while a file is being replaced, so Ctrl-C cannot leave a temporary file behind.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace chariot {

// The system calls a save makes, behind a seam so that tests can make each of them fail.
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

// Writes `contenu` as the whole new contents of `chemin`. An existing target keeps its permission
// bits; a new one gets `modeNouveau` less the umask. Returns 0 when the file was replaced, or the
// errno of the first failure: the target exists but cannot be opened for writing, the temporary
// file cannot be made (a missing directory), or a write, flush, close or rename failed (a full
// disk). The target is then unchanged and nothing is left behind.
int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau,
                       Disque& disque = disqueReel());

}  // namespace chariot
