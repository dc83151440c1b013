/*
 * Closes the descriptor held before taking another's, leaving the source at -1 so that only one
 * closes it.
 */
#include "app/core_logic/commun/descripteur.h"

#include <unistd.h>

namespace chariot {

Descripteur::~Descripteur() {
  if (fd_ >= 0) ::close(fd_);
}

Descripteur& Descripteur::operator=(Descripteur&& autre) noexcept {
  if (this != &autre) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = autre.fd_;
    autre.fd_ = -1;
  }
  return *this;
}

}  // namespace chariot
