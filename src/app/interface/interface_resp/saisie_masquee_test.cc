// The hidden password entry on a pseudo-terminal: nothing typed is echoed but the line end, and
// the terminal's settings come back after the word, after the end of input and after Ctrl-C.
#include "app/interface/interface_resp/saisie_masquee.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace chariot {
namespace {

// A pseudo-terminal in the usual line mode, with echo on.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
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
  void verifierReglagesRendus() const {
    termios t{};
    ASSERT_EQ(::tcgetattr(esclave_, &t), 0);
    EXPECT_EQ(t.c_lflag, avant_.c_lflag);
    EXPECT_EQ(t.c_iflag, avant_.c_iflag);
    EXPECT_EQ(t.c_oflag, avant_.c_oflag);
  }

  int maitre_ = -1;
  int esclave_ = -1;
  termios avant_{};
};

TEST_F(Terminal, LeMotTapeNestPasAffiche) {
  Console c(esclave_, -1, -1);
  std::string mot;
  std::thread lecture([&] { lireMotMasque(c, mot, 64); });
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

TEST_F(Terminal, FinDeSaisieRendLesReglages) {
  Console c(esclave_, -1, -1);
  bool fin = false;
  std::thread lecture([&] {
    std::string mot;
    try {
      lireMotMasque(c, mot, 64);
    } catch (const FinDeSaisie&) {
      fin = true;
    }
  });
  ASSERT_TRUE(attendreEchoCoupe());
  taper("\x04");  // Ctrl-D at the start of a line: the end of input
  lecture.join();
  EXPECT_TRUE(fin);
  verifierReglagesRendus();
}

TEST_F(Terminal, CtrlCRendLesReglagesPuisArreteLeProgramme) {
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
  ASSERT_TRUE(attendreEchoCoupe());
  ::kill(pid, SIGINT);
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(statut));
  if (WIFSIGNALED(statut)) {
    EXPECT_EQ(WTERMSIG(statut), SIGINT);
  }
  verifierReglagesRendus();
}

}  // namespace
}  // namespace chariot
