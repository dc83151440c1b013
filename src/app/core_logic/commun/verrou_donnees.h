// The lock that every run on one data folder shares, so that two sessions never interleave their
// saves and no read sees a file half-written.
//
// It is flock(LOCK_EX) on a descriptor of the folder itself: it leaves no file behind, and a shop's
// own scripts (a backup, say) can take the same lock with flock(1) on the folder. It is held only
// for the time of a read or of a read, merge and write; never while the program waits for an answer.
#pragma once

#include "app/core_logic/commun/descripteur.h"

namespace chariot {

// Holds the lock of folder `dossier` from construction to destruction, waiting for it as long as
// another run holds it. A folder that cannot be opened is not locked: there is nothing in it to
// protect, and the reads and writes that follow report the folder's own error.
class VerrouDonnees {
 public:
  explicit VerrouDonnees(const char* dossier);

 private:
  Descripteur fd_;  // closing it lets the lock go
};

}  // namespace chariot
