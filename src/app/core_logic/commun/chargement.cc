#include "app/core_logic/commun/chargement.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace chariot {

namespace detail {
Descripteur ouvrirTable(Console& c, const char* chemin, Lecture& lecture, Avis avis, bool& ouvert) {
  const bool bavard = avis == Avis::Donner;
  // Not blocking on the open: a pipe put in place of the file must not hang the session.
  Descripteur fd(::open(chemin, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  ouvert = fd.valide();
  if (!fd.valide()) {
    const int erreur = errno;
    lecture = erreur == ENOENT ? Lecture::Entiere : Lecture::Incomplete;
    if (bavard) {
      c.signaler("fopen: %s\n", std::strerror(erreur));
      if (lecture == Lecture::Incomplete) avertirFichierIllisible(c, chemin);
    }
    return fd;
  }
  // Only a regular file holds a table; a directory, a device or a pipe is left alone.
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (bavard) avertirFichierIllisible(c, chemin);
    lecture = Lecture::Incomplete;
    return Descripteur();
  }
  lecture = Lecture::Entiere;
  return fd;
}
}  // namespace detail

}  // namespace chariot
