#include "app/core_logic/commun/verrou_donnees.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace chariot {

VerrouDonnees::VerrouDonnees(const char* dossier)
    : fd_(::open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  int r = 0;
  do {
    r = ::flock(fd_, LOCK_EX);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

VerrouDonnees::~VerrouDonnees() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace chariot
