#include "app/interface/interface_resp/saisie_masquee.h"

#include <termios.h>
#include <unistd.h>

#include <signal.h>

#include "app/core_logic/responsable/fichier_mdp.h"

namespace chariot {

namespace {

// What a signal handler needs to put the terminal back: set only while the echo is off.
volatile sig_atomic_t fdMasque = -1;
termios reglagesAvant{};

constexpr int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void remettreEtRelancer(int signal) {
  if (fdMasque >= 0) ::tcsetattr(fdMasque, TCSANOW, &reglagesAvant);
  struct sigaction parDefaut {};
  parDefaut.sa_handler = SIG_DFL;
  sigemptyset(&parDefaut.sa_mask);
  ::sigaction(signal, &parDefaut, nullptr);
  ::raise(signal);  // delivered, with its usual effect, as soon as this handler returns
}

// Echo off on a terminal for its lifetime; every exit of the scope puts the settings back.
class EchoCoupe {
 public:
  explicit EchoCoupe(int fd) {
    termios reglages{};
    if (!::isatty(fd) || ::tcgetattr(fd, &reglages) != 0) return;
    reglagesAvant = reglages;
    fdMasque = fd;
    struct sigaction action {};
    action.sa_handler = remettreEtRelancer;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(SIGNAUX); ++i) ::sigaction(SIGNAUX[i], &action, &anciennes_[i]);
    // The typed word is not shown; the line end of Enter is, to leave the line as any answer does.
    // Lines typed ahead stay queued.
    reglages.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    reglages.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSANOW, &reglages);
    fd_ = fd;
  }
  ~EchoCoupe() {
    if (fd_ < 0) return;
    ::tcsetattr(fd_, TCSANOW, &reglagesAvant);
    fdMasque = -1;
    for (std::size_t i = 0; i < std::size(SIGNAUX); ++i) ::sigaction(SIGNAUX[i], &anciennes_[i], nullptr);
  }
  EchoCoupe(const EchoCoupe&) = delete;
  EchoCoupe& operator=(const EchoCoupe&) = delete;

 private:
  int fd_ = -1;
  struct sigaction anciennes_[std::size(SIGNAUX)] {};
};

}  // namespace

void lireMotMasque(Console& c, std::string& mot, std::size_t garder) {
  EchoCoupe masque(c.descripteurEntree());
  c.lireMot(mot, garder);
  couperAuZero(mot);
}

}  // namespace chariot
