#include "app/interface/interface_resp/saisie_masquee.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

namespace {

// What a signal handler needs to put the terminal back or to hide the entry again: set only while
// the echo is off.
volatile sig_atomic_t fdMasque = -1;
termios reglagesAvant{};
termios reglagesMasques{};

// The signals that end the program: the settings are put back before it ends.
constexpr int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// And those of a stop (Ctrl-Z) and of the continue (fg) that follows it.
constexpr int SIGNAUX_ARRET[] = {SIGTSTP, SIGCONT};

void remettreEtRelancer(int signal) {
  // Only the foreground group sets the terminal. A job in the background was stopped first and
  // gave the settings back then; the terminal is the shell's since, whose own settings must stay
  // (and setting it from there would only stop the program again, `kill %1` left undone).
  if (const int fd = fdMasque; fd >= 0) {
    const pid_t devant = ::tcgetpgrp(fd);  // -1: not the controlling terminal, no jobs on it
    if (devant < 0 || devant == ::getpgrp()) ::tcsetattr(fd, TCSANOW, &reglagesAvant);
  }
  struct sigaction parDefaut {};
  parDefaut.sa_handler = SIG_DFL;
  sigemptyset(&parDefaut.sa_mask);
  ::sigaction(signal, &parDefaut, nullptr);
  ::raise(signal);  // delivered, with its usual effect, as soon as this handler returns
}

// Hides the entry again, unless the program now runs in the background, where it may not set the
// terminal (it will be stopped as it reads, and continued again once in the foreground).
void remasquer() {
  const int fd = fdMasque;
  if (fd >= 0 && ::tcgetpgrp(fd) == ::getpgrp()) ::tcsetattr(fd, TCSANOW, &reglagesMasques);
}

void surArretOuReprise(int signal) {
  const int erreur = errno;
  if (signal == SIGTSTP) {
    // The terminal is the shell's while the program is stopped: its settings go back first. Then
    // the stop itself, as the default action does it.
    const int fd = fdMasque;
    if (fd >= 0 && ::tcgetpgrp(fd) == ::getpgrp()) ::tcsetattr(fd, TCSANOW, &reglagesAvant);
    struct sigaction parDefaut {};
    struct sigaction nous {};
    parDefaut.sa_handler = SIG_DFL;
    sigemptyset(&parDefaut.sa_mask);
    ::sigaction(SIGTSTP, &parDefaut, &nous);
    sigset_t arret;
    sigemptyset(&arret);
    sigaddset(&arret, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &arret, nullptr);  // stopped here, until continued
    ::sigprocmask(SIG_BLOCK, &arret, nullptr);
    ::sigaction(SIGTSTP, &nous, nullptr);
  }
  // Continued (or not stopped at all, in a group no shell looks after): hidden again.
  remasquer();
  errno = erreur;
}

// Echo off on a terminal for its lifetime; every exit of the scope puts the settings back.
class EchoCoupe {
 public:
  explicit EchoCoupe(int fd) {
    termios reglages{};
    if (!::isatty(fd) || ::tcgetattr(fd, &reglages) != 0) return;
    // No handler may run while the settings and the handlers are half in place.
    Bloques bloques;
    reglagesAvant = reglages;
    // The typed word is not shown; the line end of Enter is, to leave the line as any answer does.
    // Lines typed ahead stay queued.
    reglages.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    reglages.c_lflag |= ECHONL;
    reglagesMasques = reglages;
    fdMasque = fd;
    installer(SIGNAUX, remettreEtRelancer, anciennes_);
    installer(SIGNAUX_ARRET, surArretOuReprise, anciennesArret_);
    ::tcsetattr(fd, TCSANOW, &reglages);
    fd_ = fd;
  }
  ~EchoCoupe() {
    if (fd_ < 0) return;
    Bloques bloques;
    // As the handlers do: only from the foreground (a session ended from outside may be a job in
    // the background by now, which setting the terminal would stop).
    if (const pid_t devant = ::tcgetpgrp(fd_); devant < 0 || devant == ::getpgrp()) {
      ::tcsetattr(fd_, TCSANOW, &reglagesAvant);
    }
    fdMasque = -1;
    for (std::size_t i = 0; i < std::size(SIGNAUX); ++i) ::sigaction(SIGNAUX[i], &anciennes_[i], nullptr);
    for (std::size_t i = 0; i < std::size(SIGNAUX_ARRET); ++i) {
      ::sigaction(SIGNAUX_ARRET[i], &anciennesArret_[i], nullptr);
    }
  }
  EchoCoupe(const EchoCoupe&) = delete;
  EchoCoupe& operator=(const EchoCoupe&) = delete;

 private:
  // Every signal handled here held back for its lifetime; one that comes meanwhile is delivered
  // after.
  class Bloques {
   public:
    Bloques() {
      sigset_t tous;
      sigemptyset(&tous);
      for (int s : SIGNAUX) sigaddset(&tous, s);
      for (int s : SIGNAUX_ARRET) sigaddset(&tous, s);
      ::sigprocmask(SIG_BLOCK, &tous, &avant_);
    }
    ~Bloques() { ::sigprocmask(SIG_SETMASK, &avant_, nullptr); }
    Bloques(const Bloques&) = delete;
    Bloques& operator=(const Bloques&) = delete;

   private:
    sigset_t avant_{};
  };

  // A signal whose caller chose to ignore it (a kiosk that ignores Ctrl-C, say) keeps being
  // ignored: it ends nothing and stops nothing, so the settings need no putting back for it.
  template <std::size_t N>
  static void installer(const int (&signaux)[N], void (*traitant)(int), struct sigaction (&anciennes)[N]) {
    struct sigaction action {};
    action.sa_handler = traitant;
    sigemptyset(&action.sa_mask);
    for (int s : SIGNAUX) sigaddset(&action.sa_mask, s);
    for (int s : SIGNAUX_ARRET) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < N; ++i) {
      // A signal the manager session notes (fin_exterieure.h) keeps its handler: the read it
      // interrupts ends the entry, this scope puts the settings back, and the session keeps its
      // work.
      const bool note = estNote(signaux[i]);
      ::sigaction(signaux[i], nullptr, &anciennes[i]);
      if (!estIgnore(anciennes[i]) && !note) ::sigaction(signaux[i], &action, nullptr);
    }
  }

  int fd_ = -1;
  struct sigaction anciennes_[std::size(SIGNAUX)]{};
  struct sigaction anciennesArret_[std::size(SIGNAUX_ARRET)]{};
};

}  // namespace

void lireMotMasque(Console& c, std::string& mot, std::size_t garder) {
  EchoCoupe masque(c.descripteurEntree());
  c.lireMot(mot, garder);
  couperAuZero(mot);
}

}  // namespace chariot
