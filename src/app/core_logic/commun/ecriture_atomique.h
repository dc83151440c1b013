// Replacing a data file whole, so that it is at every moment either its old contents or the new.
//
// The new contents go to a temporary file beside the target (".<name>.chariot-XXXXXX"); every
// write, the flush to disk and the close are checked, and only then is the temporary file renamed
// over the target. One descriptor of the target's folder serves the creation, the rename and the
// folder's flush, so the folder cannot change between them. On any failure the temporary file is
// removed and the target stays as it was. Interruption signals are held back while a file is being
// replaced, so Ctrl-C cannot leave a temporary file behind, and a file size limit makes the write
// fail instead of killing the program. A temporary file can only outlive a program killed outright
// (SIGKILL, power cut); the next save of the same file removes it, and touches no other name.
//
// Two cases cannot go through a temporary file and are written in place instead (every write,
// the truncation and the flush checked; not atomic, so readers must hold the data lock): a folder
// that refuses new files (EACCES, EPERM) while the target itself is writable, and a target with
// several hard links, which must stay one file.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace chariot {

// The system calls a save makes, behind a seam so that tests can make each of them fail. A failing
// call returns -1 with errno set, as the system does. `dossier` is a descriptor of the target's
// folder; names are relative to it.
class Disque {
 public:
  virtual int ouvrirEnEcriture(int dossier, const char* nom);  // openat(O_WRONLY) of an existing file
  // Creates a new file of mode 0600, its name made from `modele` by replacing its last six 'X'
  // with random letters and digits (as mkstemp does, in the folder given).
  virtual int creerTemporaire(int dossier, char* modele);
  virtual ssize_t ecrire(int fd, const void* donnees, size_t n);
  virtual int tronquer(int fd, off_t taille);                    // ftruncate
  virtual int synchroniser(int fd);                              // fsync, of a file or a folder
  virtual int fermer(int fd);
  virtual int renommer(int dossier, const char* de, const char* vers);  // renameat
  virtual int supprimer(int dossier, const char* nom);                  // unlinkat

 protected:
  ~Disque() = default;
};

// The real disk.
Disque& disqueReel();

// How a save that succeeded went, for the caller to tell the user.
struct BilanEcriture {
  bool enPlace = false;             // written in place (read-only folder, several hard links)
  bool dossierSynchronise = true;   // false: the file is replaced, but the folder's flush failed, so
                                    // the change may not outlive a power cut
};

// Writes `contenu` as the whole new contents of `chemin`. A link is followed: the file it leads to
// is replaced and the link stays. An existing target keeps its permission bits (and its owner when
// the system allows it); a new one gets `modeNouveau` less the umask. Returns 0 when the file was
// replaced (then `bilan`, when given, says how), or the errno of the first failure: the target
// exists but cannot be opened for writing (checked before anything is written), it is not a
// regular file (EINVAL), the temporary file cannot be made (a missing folder, a read-only file
// system, or a folder that refuses new files for a target that does not exist yet), or a write,
// flush, close or rename failed (a full disk). The target is then unchanged and nothing is left
// behind; only a failure in the middle of a save in place can leave it changed.
int ecrireAtomiquement(const char* chemin, std::string_view contenu, mode_t modeNouveau,
                       Disque& disque = disqueReel(), BilanEcriture* bilan = nullptr);

}  // namespace chariot
