// The hidden password entry on a pseudo-terminal: nothing typed is echoed but the line end, and
// the terminal's settings come back after the word, after the end of input and after Ctrl-C; after
// Ctrl-Z they are the shell's while the program is stopped, and the entry is hidden again at fg;
// a stopped entry killed from the shell ends at once, leaving the shell's settings.
#include "app/interface/interface_resp/saisie_masquee.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "app/core_logic/commun/console.h"
#include "app/interface/interface_resp/connexion.h"
#include "app/interface/interface_resp/modif_mdp.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

// A pseudo-terminal in the usual line mode, with echo on, and a working directory whose donnee/
// holds the password file.
class SaisieMasquee : public DossierDeTravail {
 protected:
  void SetUp() override {
    DossierDeTravail::SetUp();
    std::ofstream("donnee/mdp.txt") << "Chariot2027 0";
    maitre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(maitre_, 0);
    ASSERT_EQ(::grantpt(maitre_), 0);
    ASSERT_EQ(::unlockpt(maitre_), 0);
    esclave_ = ::open(::ptsname(maitre_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(esclave_, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(esclave_, &t), 0);
    t.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHONL);
    t.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(esclave_, TCSANOW, &t), 0);
    ASSERT_EQ(::tcgetattr(esclave_, &avant_), 0);
  }
  void TearDown() override {
    ::close(esclave_);
    ::close(maitre_);
    DossierDeTravail::TearDown();
  }
  tcflag_t drapeaux() const {
    termios t{};
    ::tcgetattr(esclave_, &t);
    return t.c_lflag;
  }
  // Waits (at most 5 s) until the echo is off.
  bool attendreEchoCoupe() const {
    for (int i = 0; i < 500; ++i) {
      if ((drapeaux() & ECHO) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void taper(const std::string& s) const {
    ASSERT_EQ(::write(maitre_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // What the terminal has shown since the last call.
  std::string ecran() const {
    std::string r;
    char b[256];
    pollfd p{maitre_, POLLIN, 0};
    while (::poll(&p, 1, 100) > 0) {
      ssize_t n = ::read(maitre_, b, sizeof b);
      if (n <= 0) break;
      r.append(b, static_cast<std::size_t>(n));
    }
    return r;
  }
  // Reads what the terminal shows into `vu` until `texte` has appeared there (at most 5 s).
  bool attendreTexte(std::string& vu, const std::string& texte) const {
    char b[256];
    pollfd p{maitre_, POLLIN, 0};
    while (vu.find(texte) == std::string::npos) {
      if (::poll(&p, 1, 5000) <= 0) return false;
      ssize_t n = ::read(maitre_, b, sizeof b);
      if (n <= 0) return false;
      vu.append(b, static_cast<std::size_t>(n));
    }
    return true;
  }
  void verifierReglagesRendus() const {
    termios t{};
    ASSERT_EQ(::tcgetattr(esclave_, &t), 0);
    EXPECT_EQ(t.c_lflag, avant_.c_lflag);
    EXPECT_EQ(t.c_iflag, avant_.c_iflag);
    EXPECT_EQ(t.c_oflag, avant_.c_oflag);
  }

  // Declared after the thread that reads, so destroyed before it is joined: on every way out of a
  // test, a reading still waiting for its word gets one and ends.
  struct MotEnSortant {
    const SaisieMasquee& terminal;
    ~MotEnSortant() { terminal.taper("fin\n"); }
  };

  // What the shell does with the job stopped by Ctrl-Z.
  enum class Reprise {
    Fg,                      // fg
    FgApresReglagesDuShell,  // puts back its own settings first, as some shells do, then fg
    Kill,                    // sets the terminal for its own prompt (as readline does), then kill %1
  };
  // The login run as a shell runs a job: a shell process leads a session on the terminal and starts
  // the program in a process group of its own, in the foreground. Ctrl-Z is typed in the middle of
  // the password; the shell takes the terminal back, then, at the test's word, does what `reprise`
  // says. After fg the whole password is typed again; after kill %1 the job must end at once, by
  // SIGTERM, the shell's settings left as they are.
  void ctrlZPuis(Reprise reprise);

  int maitre_ = -1;
  int esclave_ = -1;
  termios avant_{};
};

// Reads one byte from `fd`, waiting at most 5 s; 0 when none came.
char attendreOctet(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  if (::poll(&p, 1, 5000) <= 0 || ::read(fd, &c, 1) != 1) return 0;
  return c;
}

void SaisieMasquee::ctrlZPuis(Reprise reprise) {
  // The shell's prompt reads key by key, unechoed.
  termios invite = avant_;
  invite.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);

  int versTest[2], versShell[2];
  ASSERT_EQ(::pipe(versTest), 0);
  ASSERT_EQ(::pipe(versShell), 0);
  const pid_t shell = ::fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    ::setsid();
    if (::ioctl(esclave_, TIOCSCTTY, 0) != 0) ::_exit(10);
    ::signal(SIGTTOU, SIG_IGN);  // a shell sets the terminal from the background
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::tcsetpgrp(esclave_, ::getpid());
      ::signal(SIGTTOU, SIG_DFL);
      Console c(esclave_, esclave_, esclave_);
      DossierDonnees donnees(c);
      const std::int32_t r = affichageConnexion(c, donnees);
      c.vider();
      ::_exit(r == 0 ? 0 : 12);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(esclave_, job);
    int statut = 0;
    if (::waitpid(job, &statut, WUNTRACED) != job || !WIFSTOPPED(statut)) ::_exit(13);
    if (reprise == Reprise::FgApresReglagesDuShell) ::tcsetattr(esclave_, TCSANOW, &avant_);
    ::tcsetpgrp(esclave_, ::getpgrp());
    const char arrete = WSTOPSIG(statut) == SIGTSTP ? 'T' : '?';
    if (::write(versTest[1], &arrete, 1) != 1 || attendreOctet(versShell[0]) != 'F') ::_exit(14);
    if (reprise == Reprise::Kill) {
      ::tcsetattr(esclave_, TCSANOW, &invite);
      // kill %1: SIGTERM, then SIGCONT so that the stopped job can act on it. The terminal stays
      // the shell's.
      ::kill(-job, SIGTERM);
      ::kill(-job, SIGCONT);
      if (::waitpid(job, &statut, WUNTRACED) != job) ::_exit(15);
      if (WIFSTOPPED(statut)) {
        ::kill(-job, SIGKILL);
        ::waitpid(job, nullptr, 0);
        ::_exit(17);
      }
      ::_exit(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGTERM ? 0 : 18);
    }
    ::tcsetpgrp(esclave_, job);
    ::kill(-job, SIGCONT);
    if (::waitpid(job, &statut, 0) != job) ::_exit(15);
    ::_exit(WIFEXITED(statut) ? WEXITSTATUS(statut) : 16);
  }
  ::close(versTest[1]);
  ::close(versShell[0]);

  ASSERT_TRUE(attendreEchoCoupe());
  taper("Char");
  taper("\x1a");  // Ctrl-Z
  EXPECT_EQ(attendreOctet(versTest[0]), 'T');
  // Stopped: the terminal is the shell's, echo on.
  EXPECT_NE(drapeaux() & ECHO, 0u);
  ASSERT_EQ(::write(versShell[1], "F", 1), 1);
  int statut = 0;
  if (reprise == Reprise::Kill) {
    ASSERT_EQ(::waitpid(shell, &statut, 0), shell);
    EXPECT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "17: stopped again instead of ending; 18: not ended by SIGTERM";
    EXPECT_EQ(ecran(), "Entrer le mot de passe responsable : ");
    EXPECT_EQ(drapeaux(), invite.c_lflag) << "the shell's settings were undone";
  } else {
    // Continued in the foreground: hidden again before anything is typed.
    EXPECT_TRUE(attendreEchoCoupe());
    taper("Chariot2027\n");
    ASSERT_EQ(::waitpid(shell, &statut, 0), shell);
    EXPECT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "the login refused the password";
    EXPECT_EQ(ecran(),
              "Entrer le mot de passe responsable : \r\n"
              "+--------------------------------------------+\r\n"
              "|| Mot de passe correct, bienvenue patron ! ||\r\n"
              "+--------------------------------------------+\r\n");
    verifierReglagesRendus();
  }
  ::close(versTest[0]);
  ::close(versShell[1]);
}

// The terminal on a descriptor of its own, and as standard input (descriptor 0), as the program
// reads it.
TEST_F(SaisieMasquee, LeMotTapeNestPasAffiche) {
  struct EntreeRendue {
    int avant = ::dup(0);
    ~EntreeRendue() {
      ::dup2(avant, 0);
      ::close(avant);
    }
  } entree;
  ASSERT_GE(entree.avant, 0);
  ASSERT_EQ(::dup2(esclave_, 0), 0);
  for (const int fd : {esclave_, 0}) {
    SCOPED_TRACE(testing::Message() << "descriptor " << fd);
    // What the entry before left typed is nobody's answer.
    ::tcflush(esclave_, TCIFLUSH);
    ecran();
    Console c(fd, -1, -1);
    std::string mot;
    std::jthread lecture([&] { lireMotMasque(c, mot, 64); });
    MotEnSortant debloquer{*this};
    ASSERT_TRUE(attendreEchoCoupe());
    taper("secret\n");
    lecture.join();
    EXPECT_EQ(mot, "secret");
    EXPECT_EQ(ecran(), "\r\n");  // only the line end of Enter
    verifierReglagesRendus();

    // Echo is back for the next answer.
    taper("12\n");
    EXPECT_EQ(ecran(), "12\r\n");
  }
}

TEST_F(SaisieMasquee, FinDeSaisieRendLesReglages) {
  Console c(esclave_, -1, -1);
  bool fin = false;
  std::jthread lecture([&] {
    std::string mot;
    try {
      lireMotMasque(c, mot, 64);
    } catch (const FinDeSaisie&) {
      fin = true;
    }
  });
  MotEnSortant debloquer{*this};
  ASSERT_TRUE(attendreEchoCoupe());
  taper("\x04");  // Ctrl-D at the start of a line: the end of input
  lecture.join();
  EXPECT_TRUE(fin);
  verifierReglagesRendus();
}

TEST_F(SaisieMasquee, CtrlCRendLesReglagesPuisArreteLeProgramme) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Console c(esclave_, -1, -1);
    std::string mot;
    try {
      lireMotMasque(c, mot, 64);
    } catch (...) {
    }
    ::_exit(0);  // reached only if the signal did not end the program
  }
  if (!attendreEchoCoupe()) {
    ::kill(pid, SIGKILL);  // no reader left behind, holding the terminal
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the echo was never turned off";
  }
  ::kill(pid, SIGINT);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(statut));
  if (WIFSIGNALED(statut)) {
    EXPECT_EQ(WTERMSIG(statut), SIGINT);
  }
  verifierReglagesRendus();
}

TEST_F(SaisieMasquee, CtrlZRendLesReglagesPuisFgMasqueDeNouveau) { ctrlZPuis(Reprise::Fg); }

TEST_F(SaisieMasquee, CtrlZSousUnShellQuiRemetSesReglages) { ctrlZPuis(Reprise::FgApresReglagesDuShell); }

TEST_F(SaisieMasquee, CtrlZPuisKillFinitAussitot) { ctrlZPuis(Reprise::Kill); }

// The login started as a kiosk wrapper starts it, with Ctrl-C, Ctrl-\ and Ctrl-Z ignored, under a
// shell as in ctrlZPuisFg: each of these keys, typed at the hidden entry after a few letters,
// neither ends nor stops the program.
TEST_F(SaisieMasquee, SignauxIgnoresLeRestentPendantLaSaisie) {
  int versTest[2];
  ASSERT_EQ(::pipe(versTest), 0);
  const pid_t shell = ::fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    ::setsid();
    if (::ioctl(esclave_, TIOCSCTTY, 0) != 0) ::_exit(10);
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::tcsetpgrp(esclave_, ::getpid());
      ::signal(SIGTTOU, SIG_DFL);
      for (int s : {SIGINT, SIGQUIT, SIGTSTP}) ::signal(s, SIG_IGN);
      Console c(esclave_, esclave_, esclave_);
      DossierDonnees donnees(c);
      const std::int32_t r = affichageConnexion(c, donnees);
      // Still ignored once the entry is over.
      for (int s : {SIGINT, SIGQUIT, SIGTSTP}) {
        struct sigaction a {};
        ::sigaction(s, nullptr, &a);
        if (a.sa_handler != SIG_IGN) ::_exit(13);
      }
      // The next answer is read with the terminal as it was: echoed.
      std::int32_t choix = 0;
      const bool lu = c.lireEntier(choix);
      c.vider();
      ::_exit(r == 0 && lu && choix == 12 ? 0 : 12);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(esclave_, job);
    int statut = 0;
    if (::waitpid(job, &statut, WUNTRACED) != job) ::_exit(14);
    char fin = 'X';  // exited
    if (WIFSTOPPED(statut)) {
      fin = 'T';
      ::kill(job, SIGKILL);
      ::waitpid(job, &statut, 0);
    } else if (WIFSIGNALED(statut)) {
      fin = 'K';
    }
    if (::write(versTest[1], &fin, 1) != 1) ::_exit(15);
    ::_exit(WIFEXITED(statut) ? WEXITSTATUS(statut) : 16);
  }
  ::close(versTest[1]);

  std::string vu;
  ASSERT_TRUE(attendreEchoCoupe());
  // Each of these keys drops the line typed so far, as for any program: what comes before them
  // is not part of the password.
  taper(
      "Ch\x03Ch\x1c"
      "Ch\x1a");
  taper("Chariot2027\n");
  EXPECT_TRUE(attendreTexte(vu, "bienvenue patron ! ||\r\n+--------------------------------------------+\r\n"));
  EXPECT_NE(drapeaux() & ECHO, 0u) << "echo not back after the login";
  taper("12\n");
  EXPECT_EQ(attendreOctet(versTest[0]), 'X') << "the program was stopped (T) or killed (K)";
  int statut = 0;
  ASSERT_EQ(::waitpid(shell, &statut, 0), shell);
  EXPECT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  attendreTexte(vu, "12\r\n");
  EXPECT_EQ(vu,
            "Entrer le mot de passe responsable : \r\n"
            "+--------------------------------------------+\r\n"
            "|| Mot de passe correct, bienvenue patron ! ||\r\n"
            "+--------------------------------------------+\r\n"
            "12\r\n");
  verifierReglagesRendus();
  ::close(versTest[0]);
}

// Ctrl-@ then Enter at a hidden entry of the password change types a NUL byte: no password, so
// the dialogue asks again, still hidden, and saves the word typed next.
TEST_F(SaisieMasquee, CtrlArobaseRedemandeLeMotCache) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Console c(esclave_, esclave_, esclave_);
    DossierDonnees donnees(c);
    const std::int32_t r = affichModifMDP(c, donnees);
    c.vider();
    ::_exit(r == MODIF_MDP_FAITE ? 0 : 12);
  }
  // A prompt is on screen only once the program waits, the entry already hidden: each answer is
  // typed once its prompt has come.
  std::string vu;
  const auto repondre = [&](const std::string& invite, const std::string& reponse) {
    const bool vue = attendreTexte(vu, invite);
    EXPECT_TRUE(vue) << "never shown: " << invite;
    if (vue) taper(reponse);
    return vue;
  };
  const bool fini = repondre("Si oui, entrez 0 et sinon entrez 1\r\n", "0\n") &&
                    repondre("LETTRES\r\n\t", std::string("\0\n", 2)) &&
                    repondre("Veuillez recommencer la saisie : ", "Caddie\n") &&
                    repondre("à nouveau le mot de passe.\r\n\t", "Caddie\n") && repondre("décalage\r\n", "4\n");
  if (!fini) ::kill(pid, SIGKILL);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  attendreTexte(vu, "modifié !\r\n");
  EXPECT_EQ(vu,
            "\t /!/ Vous entrez dans le menu de modification du mot de passe /!/\r\n"
            "\t Êtes-vous sur de vouloir changer le mot de passe ?\r\n Si oui, entrez 0 et sinon entrez 1\r\n"
            "0\r\n"
            "Veuillez entrer le nouveau mot de passe.\r\n\r\n\tMAXIXMUM 20 CARACTERES ET SEULEMENT DES LETTRES\r\n\t"
            "\r\n"  // Ctrl-@ and Enter: only the line end shows
            "Veuillez recommencer la saisie : \r\n"
            "Veuillez entrer à nouveau le mot de passe.\r\n\t\r\n"
            "\t Veuillez entrer le nouveau décalage\r\n"
            "4\r\n"
            "\t Mot de passe modifié !\r\n");
  EXPECT_EQ(lire("donnee/mdp.txt"), "Gehhmi 4");
  verifierReglagesRendus();
}

}  // namespace
}  // namespace chariot
