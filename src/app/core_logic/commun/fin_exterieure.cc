#include "app/core_logic/commun/fin_exterieure.h"

#include <signal.h>

#include <cerrno>
#include <iterator>

namespace chariot {

namespace {

// The signal noted by the handler: the one piece of state a handler can reach.
volatile sig_atomic_t signalRecu = 0;

constexpr int FINS[] = {SIGHUP, SIGTERM};
static_assert(std::size(FINS) == 2, "NoteDesFins keeps the handlers of both");

void noter(int signal) { signalRecu = signal; }

// The ending signals held back, and the mask as it was.
sigset_t bloquerFins(sigset_t& avant) {
  sigset_t fins;
  sigemptyset(&fins);
  for (int s : FINS) sigaddset(&fins, s);
  ::sigprocmask(SIG_BLOCK, &fins, &avant);
  return fins;
}

}  // namespace

NoteDesFins::NoteDesFins() {
  signalRecu = 0;
  struct sigaction action {};
  action.sa_handler = noter;
  sigemptyset(&action.sa_mask);
  for (int s : FINS) sigaddset(&action.sa_mask, s);
  // No SA_RESTART: a call that waits comes back with EINTR, and sees the note.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(FINS); ++i) {
    ::sigaction(FINS[i], nullptr, &anciennes_[i]);
    if (!estIgnore(anciennes_[i])) ::sigaction(FINS[i], &action, nullptr);
  }
}

NoteDesFins::~NoteDesFins() {
  for (std::size_t i = 0; i < std::size(FINS); ++i) ::sigaction(FINS[i], &anciennes_[i], nullptr);
}

int signalNote() { return signalRecu; }

bool estNote(int signal) {
  struct sigaction actuelle {};
  ::sigaction(signal, nullptr, &actuelle);
  return (actuelle.sa_flags & SA_SIGINFO) == 0 && actuelle.sa_handler == noter;
}

void arreterSiSignalNote() {
  if (const int s = signalRecu; s != 0) throw ArretExterieur{s};
}

bool attendrePret(int fd, short evenements) {
  sigset_t avant;
  bloquerFins(avant);
  pollfd p{fd, evenements, 0};
  bool pret = false;
  for (;;) {
    if (signalRecu != 0) break;
    // The ending signals let through only inside the wait, as they were before: one that comes
    // from here on interrupts it.
    if (::ppoll(&p, 1, nullptr, &avant) >= 0) {
      pret = true;
      break;
    }
    if (errno != EINTR) {
      pret = true;  // cannot be waited on: the call itself will tell
      break;
    }
  }
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
  return pret && signalRecu == 0;
}

void finirCommeLeSignalNote() {
  const int s = signalRecu;
  if (s == 0) return;
  struct sigaction parDefaut {};
  parDefaut.sa_handler = SIG_DFL;
  sigemptyset(&parDefaut.sa_mask);
  ::sigaction(s, &parDefaut, nullptr);
  sigset_t seul;
  sigemptyset(&seul);
  sigaddset(&seul, s);
  ::sigprocmask(SIG_UNBLOCK, &seul, nullptr);
  ::raise(s);
}

}  // namespace chariot
