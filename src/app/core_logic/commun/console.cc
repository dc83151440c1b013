#include "app/core_logic/commun/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/core_logic/commun/couleurs.h"

namespace chariot {

namespace {
// Writes all of `s`, going on after interruptions (and waiting on an output left non-blocking);
// false when the output is closed or broken.
bool ecrireTout(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, s, n);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    if (k <= 0) return false;
    s += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}
}  // namespace

Ecran::~Ecran() {
  if (!ferme_ && fd_ >= 0) ecrireTout(fd_, tampon_.data(), taille_);
}

void Retenue::garder(Ecran* ecran, const char* s, std::size_t n) {
  if (n == 0) return;
  if (!morceaux_.empty() && morceaux_.back().first == ecran) {
    morceaux_.back().second.append(s, n);
  } else {
    morceaux_.emplace_back(ecran, std::string(s, n));
  }
}

void Retenue::liberer() {
  std::vector<std::pair<Ecran*, std::string>> morceaux;
  morceaux.swap(morceaux_);
  bool ferme = false;
  for (const auto& [ecran, texte] : morceaux) {
    try {
      ecran->ecrire(texte.data(), texte.size());
    } catch (const EcranFerme&) {
      ferme = true;  // what goes to standard error still goes
    }
  }
  if (ferme) throw EcranFerme{};
}

void Ecran::ecrire(const char* s, std::size_t n) {
  if (retenue_ != nullptr) {
    retenue_->garder(this, s, n);
    return;
  }
  if (ferme_ || fd_ < 0 || ecrireTout(fd_, s, n)) return;
  ferme_ = true;
  if (!fermetureSignalee_) return;
  if (fermetureDifferee_) {
    fermetureEnAttente_ = true;
    return;
  }
  throw EcranFerme{};
}

void Ecran::ajouterApresVidage(std::string_view s) {
  vider();
  if (s.size() > tampon_.size()) {
    ecrire(s.data(), s.size());
    return;
  }
  std::memcpy(tampon_.data(), s.data(), s.size());
  taille_ = s.size();
}

void Ecran::vider() {
  const std::size_t n = taille_;
  taille_ = 0;
  ecrire(tampon_.data(), n);
}

Console::Console(int entree, int sortie, int erreur, bool sansCouleurs)
    : fdEntree_(entree), sansCouleurs_(sansCouleurs), sortie_(sortie), erreur_(erreur, false), entree_(entree, this) {}

void Console::afficherSansCouleurs(std::string_view format, std::initializer_list<Argument> args) {
  struct Filtre {
    Ecran& ecran;
    void ajouter(std::string_view s) {
      sansCouleurs(s, [this](std::string_view morceau) { ecran.ajouter(morceau); });
    }
  } filtre{sortie_};
  detail::formater(filtre, format, args);
}

void Console::signalerTexte(std::string_view texte) {
  sortie_.vider();
  if (sansCouleurs_ && texte.find('\033') != std::string_view::npos) [[unlikely]] {
    sansCouleurs(texte, [this](std::string_view morceau) { erreur_.ajouter(morceau); });
  } else {
    erreur_.ajouter(texte);
  }
  // Held only while the next answer is already there; written whole, in one write, either way.
  if (!entree_.aDuTexte()) erreur_.vider();
}

}  // namespace chariot
