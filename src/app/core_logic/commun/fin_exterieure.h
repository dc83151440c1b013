// A manager session ended from outside: a SIGHUP or a SIGTERM (a closed window, a system going
// down, an administrator), or its terminal hung up (a dropped line). Such a session keeps its
// unsaved changes before it ends, where Ctrl-C, Ctrl-\ and a real end of input keep nothing.
//
// While a NoteDesFins is alive, SIGHUP and SIGTERM do not end the program at once: their handler
// only notes the signal, and the calls that wait (the console's reads and writes, the wait for the
// data lock outside a save) see the note and stop with ArretExterieur. A signal that comes during a
// save is held by the save (dossier_donnees.h) and noted once it is over.
#pragma once

#include <poll.h>
#include <signal.h>

namespace chariot {

// Thrown where a session finds it is ended from outside.
struct ArretExterieur {
  int signal = 0;  // SIGHUP or SIGTERM; 0: the terminal hung up
};

// SIGHUP and SIGTERM noted instead of ending the program, for the lifetime of this; a signal the
// program was started with ignored stays ignored. Their handlers are put back as they were at the
// end.
class NoteDesFins {
 public:
  NoteDesFins();
  ~NoteDesFins();
  NoteDesFins(const NoteDesFins&) = delete;
  NoteDesFins& operator=(const NoteDesFins&) = delete;

 private:
  struct sigaction anciennes_[2]{};  // of SIGHUP and SIGTERM
};

// Whether the disposition `a` ignores its signal: one the program was started with ignored stays
// ignored, whatever handler a scope would set.
[[nodiscard]] inline bool estIgnore(const struct sigaction& a) {
  return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_IGN;
}

// The signal noted, or 0.
[[nodiscard]] int signalNote();
// Whether `signal` is noted rather than left to its usual effect just now.
[[nodiscard]] bool estNote(int signal);
// Throws ArretExterieur when a signal has been noted.
void arreterSiSignalNote();

// Waits until `fd` is ready for `evenements` (POLLIN, POLLOUT), or has ended or failed: true; false
// at once when a signal is noted, before or during the wait, with no moment between the look at
// the note and the wait where a signal could slip by. Outside a NoteDesFins it is a plain wait.
[[nodiscard]] bool attendrePret(int fd, short evenements);

// Ends the program as the signal noted would have ended it (its default action); returns when no
// signal was noted.
void finirCommeLeSignalNote();

}  // namespace chariot
