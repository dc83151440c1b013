// Replacing a data file whole, so that it is at every moment either its old contents or the new.
// The data folder (dossier_donnees.h) writes every file through here, under its lock.
//
// The new contents go to a temporary file beside the target (".<name>.chariot-XXXXXX"); every
// write, the flush to disk and the close are checked, and only then is the temporary file renamed
// over the target. One descriptor of the target's folder serves the creation, the rename and the
// folder's flush, so the folder cannot change between them. On any failure the temporary file is
// removed and the target stays as it was. A temporary file can only outlive a program killed
// outright (SIGKILL, power cut); the next save of the same file removes it, and touches no other
// name.
//
// Two cases cannot go through a temporary file and are written in place instead (every write,
// the truncation and the flush checked; not atomic, so readers must hold the data lock): a folder
// that refuses new files (EACCES, EPERM) while the target itself is writable, and a target with
// several hard links, which must stay one file. The new contents are then padded with line ends to
// the old length before the old tail is cut, so that a program killed between the two leaves the
// new rows and blank lines, never rows of the old file after the new ones.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "app/core_logic/commun/disque.h"

namespace chariot {

// How a save that succeeded went, for the caller to tell the user.
struct BilanEcriture {
  bool enPlace = false;            // written in place (read-only folder, several hard links)
  bool dossierSynchronise = true;  // false: the file is replaced, but the folder's flush failed, so
                                   // the change may not outlive a power cut
};

// What became of a save: `erreur` 0 when the file was replaced (then `bilan` says how), or the
// errno of the first failure.
struct IssueEcriture {
  int erreur = 0;
  BilanEcriture bilan;
};

// Writes `contenu` as the whole new contents of the file `nom` of the folder `dossier`. A link is
// followed: the file it leads to is replaced and the link stays. An existing target keeps its
// permission bits (and its owner when the system allows it); a new one gets `modeNouveau` less the
// umask. Fails, with the errno of the first failure, when the target exists but cannot be opened
// for writing (checked before anything is written), it is not a regular file (EINVAL), the
// temporary file cannot be made (a missing folder, a read-only file system, or a folder that
// refuses new files for a target that does not exist yet), or a write, flush, close or rename
// failed (a full disk). The target is then
// unchanged and nothing is left behind; only a failure in the middle of a save in place can leave
// it changed. Every call goes through `disque`.
[[nodiscard]] IssueEcriture ecrireAtomiquement(Disque& disque, int dossier, const char* nom, std::string_view contenu,
                                               mode_t modeNouveau);

}  // namespace chariot
