// A run of the program at a terminal, as a user at a keyboard has it: a pseudo-terminal in line mode,
// what it shows, and who leads the terminal's session (a stand-in for a login shell with job
// control, or the program itself). Shared by the drivers that type at a terminal, hang it up or
// stop its job.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "outils.h"
#include "outils/processus.h"

namespace robustesse {

// Whether this machine gives pseudo-terminals (a container may not).
bool pseudoTerminalDisponible();

// What the master side of a pseudo-terminal shows, read as it comes (the descriptor non-blocking):
// each text awaited is looked for after the one awaited before; once one has not come, the rest is
// not awaited.
class EcranDeTerminal {
 public:
  EcranDeTerminal(Bilan& bilan, std::string nom) : bilan_(bilan), nom_(std::move(nom)) {}
  // From now on, what `maitre` shows (-1: nothing any more, the line is gone).
  void suivre(int maitre) { maitre_ = maitre; }
  // Waits until `texte` is on screen; false after `limite` seconds (a failure, counted once).
  bool attendre(const std::string& texte, double limite = 10);
  // Reads what has come, after waiting at most `ms` milliseconds for something.
  void lire(int ms);
  const std::string& texte() {
    lire(0);
    return texte_;
  }

 private:
  Bilan& bilan_;
  std::string nom_;
  int maitre_ = -1;
  bool perdu_ = false;
  std::string texte_;
  std::size_t vu_ = 0;
};

// Who leads the terminal's session.
enum class TeteDeSession {
  // A stand-in for the login shell, as sshd then bash: it runs the program as its foreground job
  // (a process group of its own), shrugs off the hang-up (bash would pass a SIGHUP on, mostly after
  // the program has already found its terminal gone), tells the driver when the job stops or ends
  // and, once it stopped, waits for the driver's word: fg, or kill %1.
  Shell,
  // The program itself, as when sshd or a terminal emulator starts it straight: the hang-up's SIGHUP
  // is its own.
  Programme,
};

// How a run at a terminal ended.
struct FinTerminal {
  int statut = -1;  // or -1 when a signal ended it
  int signal = 0;
};

// The program at a terminal of its own: a pseudo-terminal in line mode (echo, Ctrl-C, Ctrl-D and
// Ctrl-Z as at a keyboard, Ctrl-S pausing the output and Ctrl-Q resuming it, line ends shown as
// written). Only the driver holds the master side, so that closing it drops the line.
class Terminal {
 public:
  // What the shell tells.
  struct Rapport {
    char quoi = 0;  // 'T' stopped (by signal `n`), 'X' exited (status `n`), 'K' killed (by signal `n`)
    int n = 0;
  };

  // Starts `d` at the terminal (its standard input, output and error, its group and session are set
  // here); failures are named after `nom` in `bilan`.
  Terminal(Bilan& bilan, std::string nom, outils::Demarrage d, TeteDeSession tete = TeteDeSession::Shell);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void taper(const std::string& s);
  // Waits until `texte` is on screen after what was awaited before.
  bool attendre(const std::string& texte, double limite = 10) { return ecran_.attendre(texte, limite); }
  // Types `reponse` once `question` is on screen.
  void repondre(const std::string& question, const std::string& reponse);
  const std::string& ecran() { return ecran_.texte(); }
  const std::string& nom() const { return nom_; }
  // The program's pid, which is also its process group's.
  pid_t job() const { return job_; }

  // The line drops: the master side goes, and the terminal hangs up.
  void raccrocher();
  // Sends `signal` to the program.
  void envoyerSignal(int signal);
  // Whether the terminal echoes (the hidden entry of a password turns the echo off).
  bool echo() const;

  // What the shell tells next, or nothing after `limite` seconds (at once without a shell). The
  // screen is read meanwhile.
  std::optional<Rapport> rapport(double limite);
  // fg, once the shell told a stop: the job gets the terminal again and goes on.
  void premierPlan();
  // kill -SIGNAL %1, once the shell told a stop: the job gets `signal`, then SIGCONT, and goes on in
  // the background.
  void tuerTache(int signal);
  // How the run ended, within `limite` seconds; nothing when it did not (a stop told by the shell
  // instead is a failure).
  std::optional<FinTerminal> fin(double limite = 10);

 private:
  Bilan& bilan_;
  std::string nom_;
  EcranDeTerminal ecran_;
  int maitre_ = -1, esclave_ = -1;
  pid_t job_ = -1, shell_ = -1;  // no shell: -1
  int rapports_ = -1, ordres_ = -1;
  bool fini_ = false;
  std::string recu_;
};

}  // namespace robustesse
