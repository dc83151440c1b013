// Loading a table file row by row, shared by the article and client files.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

// Warnings about a file that a session will not write back (on standard error, naming the file).
void avertirFichierIllisible(Console& c, const char* chemin);
void avertirLigneIllisible(Console& c, const char* chemin);
void avertirNonReecrit(Console& c, const char* chemin);
// A file read again for a save that could not be read whole this time: it is not written.
void avertirRelectureIncomplete(Console& c, const char* chemin);
// After a save whose folder could not be flushed to disk: the file is in place, but a power cut
// might still take the change away.
void avertirDossierNonSynchronise(Console& c, const char* chemin);

// Reads the rows of `chemin` until its end: `lireLigne(lecteur, ligne)` reads one row's numbers
// into `ligne` (Lu::Oui when all of them were read, Lu::Fin when the file ended before the row's
// first number, Lu::Non otherwise) and `stocker(i, ligne)` puts it in row i. Stops at the first
// row that cannot be read whole, and at a row read while `capacite` rows are already stored (then
// "Tableau plein" on standard error). Returns the number of rows stored, or -1 when the file cannot
// be opened (the system's report on standard error after "fopen: "); a path that is not a regular
// file (a directory, a pipe) is not read: no row, and the warning that it could not be read.
// `lecture` tells whether the file was read to its end (or does not exist), so that the session
// may write it back. With Avis::Taire nothing at all is printed.
template <class Ligne, class LireLigne, class Stocker>
std::int32_t chargerTable(Console& c, const char* chemin, std::int32_t capacite, Lecture& lecture,
                          LireLigne lireLigne, Stocker stocker, Avis avis = Avis::Donner) {
  const bool bavard = avis == Avis::Donner;
  // Not blocking on the open: a pipe put in place of the file must not hang the session.
  int fd = ::open(chemin, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int erreur = errno;
    lecture = erreur == ENOENT ? Lecture::Entiere : Lecture::Incomplete;
    if (bavard) {
      c.signaler("fopen: %s\n", std::strerror(erreur));
      if (lecture == Lecture::Incomplete) avertirFichierIllisible(c, chemin);
    }
    return -1;
  }
  // Only a regular file holds a table; a directory, a device or a pipe is left alone.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (bavard) avertirFichierIllisible(c, chemin);
    lecture = Lecture::Incomplete;
    return 0;
  }
  Lecteur lecteur(fd);
  std::int32_t n = 0;
  lecture = Lecture::Entiere;
  for (;;) {
    Ligne ligne{};
    Lu r = lireLigne(lecteur, ligne);
    if (r == Lu::Oui) {
      if (n >= capacite) {
        if (bavard) c.signaler("Tableau plein");
        lecture = Lecture::Incomplete;
        break;
      }
      stocker(n++, ligne);
      continue;
    }
    if (lecteur.enErreur()) {
      if (bavard) avertirFichierIllisible(c, chemin);
      lecture = Lecture::Incomplete;
    } else if (r == Lu::Non) {
      if (bavard) avertirLigneIllisible(c, chemin);
      lecture = Lecture::Incomplete;
    }
    break;
  }
  ::close(fd);
  return n;
}

}  // namespace chariot
