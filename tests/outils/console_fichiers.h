// For the tests of the client dialogues: a console whose standard input, output and error are
// unlinked temporary files, so that a test gives the answers and reads back what was written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/core_logic/commun/console.h"

namespace chariot {

class ConsoleFichiers {
 public:
  explicit ConsoleFichiers(const std::string& reponses) {
    entree_ = fichier();
    sortie_ = fichier();
    erreur_ = fichier();
    EXPECT_EQ(::write(entree_, reponses.data(), reponses.size()), static_cast<ssize_t>(reponses.size()));
    ::lseek(entree_, 0, SEEK_SET);
    console_ = std::make_unique<Console>(entree_, sortie_, erreur_);
  }
  ConsoleFichiers(const ConsoleFichiers&) = delete;
  ConsoleFichiers& operator=(const ConsoleFichiers&) = delete;
  ~ConsoleFichiers() {
    console_.reset();
    ::close(entree_);
    ::close(sortie_);
    ::close(erreur_);
  }

  Console& operator*() { return *console_; }
  std::string sortie() { return lire(sortie_); }
  std::string erreur() { return lire(erreur_); }

 private:
  static int fichier() {
    char modele[] = "/tmp/chariot-console-XXXXXX";
    int fd = ::mkstemp(modele);
    ::unlink(modele);
    return fd;
  }
  std::string lire(int fd) {
    console_->vider();
    std::string r;
    char b[4096];
    for (off_t pos = 0;;) {
      ssize_t n = ::pread(fd, b, sizeof b, pos);
      if (n <= 0) break;
      r.append(b, static_cast<std::size_t>(n));
      pos += n;
    }
    return r;
  }

  int entree_ = -1, sortie_ = -1, erreur_ = -1;
  std::unique_ptr<Console> console_;
};

}  // namespace chariot
