#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace robustesse {

namespace {

using horloge = std::chrono::steady_clock;

[[noreturn]] void impossible(const char* quoi) {
  std::perror(quoi);
  std::exit(2);
}

// One word between the driver and the shell: a letter and a number.
constexpr std::size_t TAILLE_MOT = 1 + sizeof(int);

bool dire(int fd, char quoi, int n) {
  char b[TAILLE_MOT];
  b[0] = quoi;
  std::memcpy(b + 1, &n, sizeof(int));
  return write(fd, b, sizeof b) == static_cast<ssize_t>(sizeof b);
}

// The stand-in shell, in the child that leads the terminal's session: starts `d` as its foreground
// job, tells the driver on `versDriver` the job's pid ('P'), each stop and the end; after a stop,
// takes the driver's word on `versShell`: 'F' (fg) or 'S' with a signal (kill %1).
[[noreturn]] void menerLeShell(int esclave, outils::Demarrage d, int versDriver, int versShell) {
  // The shell keeps only the terminal and its two pipes: no other session's pipe stays open, and
  // the master side stays the driver's alone.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != esclave && fd != versDriver && fd != versShell) close(fd);
  }
  setsid();
  if (ioctl(esclave, TIOCSCTTY, 0) != 0) _exit(10);
  signal(SIGTTOU, SIG_IGN);  // a shell sets the terminal from the background
  d.groupePropre = true;
  d.premierPlan = esclave;
  const pid_t job = outils::demarrer(d);
  signal(SIGHUP, SIG_IGN);  // after the start: the job keeps the hang-up's default
  if (!dire(versDriver, 'P', job)) _exit(13);
  for (;;) {
    int st = 0;
    if (waitpid(job, &st, WUNTRACED) != job) _exit(11);
    if (!WIFSTOPPED(st)) {
      const bool dit = dire(versDriver, WIFEXITED(st) ? 'X' : 'K', WIFEXITED(st) ? WEXITSTATUS(st) : WTERMSIG(st));
      _exit(dit ? 0 : 13);
    }
    // As a shell: the terminal back to itself, the job now stopped in the background.
    tcsetpgrp(esclave, getpgrp());
    if (!dire(versDriver, 'T', WSTOPSIG(st))) _exit(13);
    char mot[TAILLE_MOT];
    if (read(versShell, mot, sizeof mot) != static_cast<ssize_t>(sizeof mot)) {
      kill(-job, SIGKILL);
      _exit(12);
    }
    if (mot[0] == 'F') {
      tcsetpgrp(esclave, job);
    } else {
      int signal = 0;
      std::memcpy(&signal, mot + 1, sizeof(int));
      kill(-job, signal);
    }
    kill(-job, SIGCONT);
  }
}

}  // namespace

bool pseudoTerminalDisponible() {
  const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool EcranDeTerminal::attendre(const std::string& texte, double limite) {
  if (perdu_) return false;  // off its script: the rest is not awaited
  const auto fin = horloge::now() + std::chrono::duration<double>(limite);
  for (;;) {
    const std::size_t trouve = texte_.find(texte, vu_);
    if (trouve != std::string::npos) {
      vu_ = trouve + texte.size();
      return true;
    }
    if (horloge::now() > fin) {
      bilan_.echec(nom_ + " : attendu à l'écran « " + montrer(texte) + " », vu à la fin : « " +
                   montrer(texte_.substr(texte_.size() > 300 ? texte_.size() - 300 : 0)) + " »");
      perdu_ = true;
      return false;
    }
    lire(20);
  }
}

void EcranDeTerminal::lire(int ms) {
  if (maitre_ < 0) return;
  pollfd p{maitre_, POLLIN, 0};
  if (ms > 0) poll(&p, 1, ms);
  char b[4096];
  for (;;) {
    const ssize_t n = read(maitre_, b, sizeof b);
    if (n <= 0) break;
    texte_.append(b, static_cast<std::size_t>(n));
  }
}

Terminal::Terminal(Bilan& bilan, std::string nom, outils::Demarrage d, TeteDeSession tete)
    : bilan_(bilan), nom_(std::move(nom)), ecran_(bilan, nom_) {
  maitre_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (maitre_ < 0 || grantpt(maitre_) != 0 || unlockpt(maitre_) != 0) impossible("posix_openpt");
  esclave_ = open(ptsname(maitre_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (esclave_ < 0 || tcgetattr(esclave_, &t) != 0) impossible("terminal");
  t.c_lflag |= ICANON | ECHO | ISIG;
  t.c_iflag |= IXON;                           // Ctrl-S pauses the output, Ctrl-Q resumes it
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // line ends shown as written
  if (tcsetattr(esclave_, TCSANOW, &t) != 0) impossible("tcsetattr");
  fcntl(maitre_, F_SETFL, O_NONBLOCK);
  ecran_.suivre(maitre_);
  d.entree = d.sortie = d.erreur = esclave_;
  if (tete == TeteDeSession::Programme) {
    d.groupePropre = false;
    d.terminalDeSession = esclave_;
    job_ = outils::demarrer(d);
    return;
  }
  int versDriver[2], versShell[2];
  if (pipe2(versDriver, O_CLOEXEC) != 0 || pipe2(versShell, O_CLOEXEC) != 0) impossible("pipe");
  shell_ = fork();
  if (shell_ < 0) impossible("fork");
  if (shell_ == 0) menerLeShell(esclave_, std::move(d), versDriver[1], versShell[0]);
  close(versDriver[1]);
  close(versShell[0]);
  rapports_ = versDriver[0];
  ordres_ = versShell[1];
  const auto r = rapport(10);
  if (!r || r->quoi != 'P') impossible("shell");
  job_ = r->n;
}

Terminal::~Terminal() {
  if (!fini_) kill(-job_, SIGKILL);
  if (shell_ > 0) {
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    close(rapports_);
    close(ordres_);
  } else if (!fini_) {
    waitpid(job_, nullptr, 0);
  }
  close(esclave_);
  if (maitre_ >= 0) close(maitre_);
}

void Terminal::taper(const std::string& s) {
  if (write(maitre_, s.data(), s.size()) != static_cast<ssize_t>(s.size())) bilan_.echec(nom_ + " : frappe impossible");
}

void Terminal::repondre(const std::string& question, const std::string& reponse) {
  if (attendre(question)) taper(reponse);
}

void Terminal::raccrocher() {
  ecran_.suivre(-1);
  close(maitre_);
  maitre_ = -1;
}

void Terminal::envoyerSignal(int signal) { kill(job_, signal); }

bool Terminal::echo() const {
  termios t{};
  return tcgetattr(esclave_, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

std::optional<Terminal::Rapport> Terminal::rapport(double limite) {
  if (shell_ < 0) return std::nullopt;
  const auto fin = horloge::now() + std::chrono::duration<double>(limite);
  for (;;) {
    if (recu_.size() >= TAILLE_MOT) {
      Rapport r;
      r.quoi = recu_[0];
      std::memcpy(&r.n, recu_.data() + 1, sizeof(int));
      recu_.erase(0, TAILLE_MOT);
      if (r.quoi == 'X' || r.quoi == 'K') fini_ = true;
      return r;
    }
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now()).count();
    pollfd p[2] = {{rapports_, POLLIN, 0}, {maitre_, POLLIN, 0}};
    poll(p, 2, static_cast<int>(std::clamp<long long>(reste, 0, 20)));
    ecran_.lire(0);
    if (p[0].revents != 0) {
      char b[64];
      const ssize_t n = read(rapports_, b, sizeof b);
      if (n <= 0) return std::nullopt;
      recu_.append(b, static_cast<std::size_t>(n));
      continue;
    }
    if (reste <= 0) return std::nullopt;
  }
}

void Terminal::premierPlan() {
  if (!dire(ordres_, 'F', 0)) bilan_.echec(nom_ + " : fg impossible");
}

void Terminal::tuerTache(int signal) {
  if (!dire(ordres_, 'S', signal)) bilan_.echec(nom_ + " : kill %1 impossible");
}

std::optional<FinTerminal> Terminal::fin(double limite) {
  if (shell_ > 0) {
    const auto r = rapport(limite);
    if (!r) return std::nullopt;
    if (r->quoi == 'T') {
      bilan_.echec(nom_ + " : arrêté par le signal " + std::to_string(r->n) + " au lieu de finir");
      return std::nullopt;
    }
    return r->quoi == 'X' ? FinTerminal{r->n, 0} : FinTerminal{-1, r->n};
  }
  const auto echeance = horloge::now() + std::chrono::duration<double>(limite);
  for (;;) {
    int st = 0;
    if (waitpid(job_, &st, WNOHANG) == job_) {
      fini_ = true;
      return WIFEXITED(st) ? FinTerminal{WEXITSTATUS(st), 0} : FinTerminal{-1, WTERMSIG(st)};
    }
    if (horloge::now() > echeance) return std::nullopt;
    ecran_.lire(10);
  }
}

}  // namespace robustesse
