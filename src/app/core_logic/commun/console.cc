#include "app/core_logic/commun/console.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace chariot {

namespace {
// Writes all of `s`, going on after interruptions; gives up silently on a closed or broken output,
// where nobody is left to tell.
void ecrireTout(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, s, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    s += k;
    n -= static_cast<std::size_t>(k);
  }
}
}  // namespace

void Ecran::ajouterApresVidage(std::string_view s) {
  vider();
  if (s.size() > tampon_.size()) {
    ecrireTout(fd_, s.data(), s.size());
    return;
  }
  std::memcpy(tampon_.data(), s.data(), s.size());
  taille_ = s.size();
}

void Ecran::vider() {
  ecrireTout(fd_, tampon_.data(), taille_);
  taille_ = 0;
}

Console::Console(int entree, int sortie, int erreur)
    : fdEntree_(entree), sortie_(sortie), erreur_(erreur), entree_(entree, this) {}

void Console::signalerTexte(std::string_view texte) {
  sortie_.vider();
  erreur_.ajouter(texte);
  if (!entree_.aDuTexte()) erreur_.vider();
}

}  // namespace chariot
