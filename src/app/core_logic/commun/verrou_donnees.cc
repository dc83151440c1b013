/*
 * Opens the folder, then blocks until flock grants the exclusive lock.
 */
#include "app/core_logic/commun/verrou_donnees.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace chariot {

VerrouDonnees::VerrouDonnees(const char* dossier) : fd_(::open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (!fd_.valide()) return;
  int r = 0;
  // A signal can interrupt the wait, which then resumes.
  do {
    r = ::flock(fd_.get(), LOCK_EX);
  } while (r != 0 && errno == EINTR);
  if (r != 0) fd_ = Descripteur();
}

}  // namespace chariot
