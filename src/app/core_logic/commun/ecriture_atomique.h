// Writing a data file whole, under the lock of its folder: atomically where it can be (the file is
// at every moment either its old contents or the new), in place where it cannot; and removing a
// file. The data folder (dossier_donnees.h) writes every file through here, and every function
// here takes the proof that the lock is held (VerrouTenu).
//
// The new contents go to a temporary file beside the target (".<name>.chariot-XXXXXX"); every
// write, the flush to disk and the close are checked, and only then is the temporary file renamed
// over the target. One descriptor of the target's folder serves the creation, the rename and the
// folder's flush, so the folder cannot change between them. On any failure the temporary file is
// removed and the target stays as it was. A temporary file can only outlive a program killed
// outright (SIGKILL, power cut); the next save of the same file removes it, and touches no other
// name.
//
// Two cases cannot go through a temporary file and are written in place instead (not atomic, so
// readers must hold the data lock): a folder that refuses new files (EACCES, EPERM) while the
// target itself is writable, and a target with several hard links, which must stay one file. The
// new contents are then padded with line ends to the old length before the old tail is cut, so
// that a program killed between the two leaves the new rows and blank lines, never rows of the old
// file after the new ones; and a write that fails partway puts the old bytes back.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace chariot {

class VerrouTenu;

// What a file holds after a write.
enum class Ecriture {
  Faite,     // the new contents, whole
  NonFaite,  // its old contents, untouched (or no file, as before)
  Abimee,    // in place: a write failed partway and the old contents could not be put back
};

// What became of a write: `erreur` is the errno of the failure behind NonFaite or Abimee.
struct IssueEcriture {
  Ecriture ecriture = Ecriture::NonFaite;
  int erreur = 0;
  bool lien = false;               // NonFaite: the name is a symbolic link, which is never followed
  bool enPlace = false;            // written in place (read-only folder, several hard links)
  bool synchronise = true;         // Faite: false when, the new contents in, a flush to disk, the final cut
                                   // or the close failed: a power cut might still take the change away
  bool dossierSynchronise = true;  // Faite: false when the folder's flush after the rename failed
};

// Writes `contenu` as the whole new contents of the file `nom` of the folder whose lock `v`
// holds. A symbolic link is neither followed nor replaced (NonFaite, ELOOP, `lien`). An existing
// target keeps its permission bits (and its owner when the system allows it); a new one gets
// `modeNouveau` less the umask. NonFaite, with the errno of the first failure and the file as it was, when the target
// cannot be looked at (any failure of its stat but ENOENT), exists but cannot be opened for
// writing (checked before anything is written), is not a regular file (EINVAL), the temporary file
// cannot be made (a missing folder, a read-only file system, or a folder that refuses new files
// for a target that does not exist yet), or a write, flush, close or rename of the temporary file
// failed (a full disk); nothing is left behind. In place, the old contents are read first and
// written back when a write fails partway (Abimee when even that fails). Every call goes through
// the disk of `v`.
[[nodiscard]] IssueEcriture remplacerFichier(const VerrouTenu& v, const char* nom, std::string_view contenu,
                                             mode_t modeNouveau);

// Removes the file `nom` of the folder whose lock `v` holds (a recovery file); 0, or the errno of
// the failure (one already gone is no failure).
[[nodiscard]] int supprimerFichier(const VerrouTenu& v, const char* nom);

}  // namespace chariot
