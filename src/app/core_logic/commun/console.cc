#include "app/core_logic/commun/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/core_logic/commun/couleurs.h"

namespace chariot {

namespace {
// How a write went.
enum class Ecrit {
  Tout,
  Echec,      // the output is closed or broken (errno tells why)
  Interrompu  // an ending signal was noted meanwhile (only when `surveille`)
};

// Writes all of `s`, going on after interruptions (and waiting on an output left non-blocking).
// With `surveille`, an ending signal noted stops it.
Ecrit ecrireTout(int fd, const char* s, std::size_t n, bool surveille = false) {
  while (n > 0) {
    if (surveille && signalNote() != 0) return Ecrit::Interrompu;
    ssize_t k = ::write(fd, s, n);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (surveille) {
        if (!attendrePret(fd, POLLOUT)) return Ecrit::Interrompu;
      } else {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, -1);
      }
      continue;
    }
    if (k <= 0) {
      if (k == 0) errno = EIO;
      return Ecrit::Echec;
    }
    s += k;
    n -= static_cast<std::size_t>(k);
  }
  return Ecrit::Tout;
}

// One try at writing `s` that never waits: non-blocking for that one write, and with the stops of
// a background job held, so that neither a paused terminal nor a job in the background holds the
// end of the program.
void ecrireSansAttendre(int fd, const char* s, std::size_t n) {
  sigset_t arrets, avant;
  sigemptyset(&arrets);
  sigaddset(&arrets, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &arrets, &avant);
  const int drapeaux = ::fcntl(fd, F_GETFL);
  const bool changer = drapeaux >= 0 && (drapeaux & O_NONBLOCK) == 0;
  if (changer) ::fcntl(fd, F_SETFL, drapeaux | O_NONBLOCK);
  ssize_t r = 0;
  do {
    r = ::write(fd, s, n);
  } while (r < 0 && errno == EINTR);
  if (changer) ::fcntl(fd, F_SETFL, drapeaux);
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
}
}  // namespace

Ecran::~Ecran() {
  if (ferme_ || fd_ < 0 || taille_ == 0) return;
  if (sansAttente_) {
    ecrireSansAttendre(fd_, tampon_.data(), taille_);
  } else {
    static_cast<void>(ecrireTout(fd_, tampon_.data(), taille_));
  }
}

void Ecran::seRetirer(bool rien) {
  taille_ = 0;  // what was still held is dropped
  fermetureSignalee_ = false;
  if (rien) {
    ferme_ = true;
  } else {
    sansAttente_ = true;
  }
}

void Retenue::garder(Ecran* ecran, const char* s, std::size_t n) {
  if (n == 0) return;
  // Only neighbouring pieces for the same screen are merged, so the order between screens
  // survives.
  if (!morceaux_.empty() && morceaux_.back().first == ecran) {
    morceaux_.back().second.append(s, n);
  } else {
    morceaux_.emplace_back(ecran, std::string(s, n));
  }
}

void Retenue::liberer() {
  std::vector<std::pair<Ecran*, std::string>> morceaux;
  // Emptied before anything is written, so a second call cannot replay these pieces.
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
  if (ferme_ || fd_ < 0) return;
  if (sansAttente_) {
    ecrireSansAttendre(fd_, s, n);
    return;
  }
  // Within a save, nothing stops a write: the save goes to its end, and what it says with it.
  const Ecrit e = ecrireTout(fd_, s, n, surveille_ && !fermetureDifferee_);
  if (e == Ecrit::Tout) return;
  if (e == Ecrit::Interrompu) throw ArretExterieur{signalNote()};
  ferme_ = true;
  if (surveille_ && errno == EIO) raccroche_ = true;
  if (!fermetureSignalee_) return;
  if (fermetureDifferee_) {
    fermetureEnAttente_ = true;
    return;
  }
  if (raccroche_) throw ArretExterieur{0};
  throw EcranFerme{};
}

void Ecran::ajouterApresVidage(std::string_view s) {
  vider();
  // Text larger than the whole buffer goes straight out; the flush just before keeps it behind
  // earlier text.
  if (s.size() > tampon_.size()) {
    ecrire(s.data(), s.size());
    return;
  }
  std::memcpy(tampon_.data(), s.data(), s.size());
  taille_ = s.size();
}

void Ecran::vider() {
  const std::size_t n = taille_;
  // Reset first because ecrire may throw, which would leave these bytes counted as pending.
  taille_ = 0;
  ecrire(tampon_.data(), n);
}

Console::Console(int entree, int sortie, int erreur, bool sansCouleurs)
    : fdEntree_(entree),
      entreeTerminal_(::isatty(entree) == 1),
      sansCouleurs_(sansCouleurs),
      sortie_(sortie),
      erreur_(erreur, false),
      entree_(entree, this) {}

void Console::surveillerLesFins() {
  surveille_ = true;
  entree_.surveillerLesFins();
  // A terminal hung up is told by its writes only when it was the session's terminal.
  if (entreeTerminal_) sortie_.surveillerLesFins();
}

bool Console::terminalMuet() const {
  if (!entreeTerminal_) return false;
  termios t{};
  return ::tcgetattr(fdEntree_, &t) != 0 && errno == EIO;
}

void Console::finDeLEntree() const {
  if (entree_.interrompu()) throw ArretExterieur{signalNote()};
  if (surveille_) {
    arreterSiSignalNote();
    // A hung-up terminal fails the read waiting at the moment with EIO, and then reads as ended;
    // Ctrl-D ends the input of a terminal that still answers.
    if (entreeTerminal_ && ((entree_.enErreur() && entree_.erreurDeLecture() == EIO) || terminalMuet())) {
      throw ArretExterieur{0};
    }
  }
  throw FinDeSaisie{};
}

void Console::seRetirer(bool rien) {
  sortie_.seRetirer(true);
  erreur_.seRetirer(rien);
}

void Console::lancerFermeture() const {
  if (sortie_.raccroche()) throw ArretExterieur{0};
  throw EcranFerme{};
}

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
  // Pending standard output goes first, so the message appears after the text displayed before it.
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
