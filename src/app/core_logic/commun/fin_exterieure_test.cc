// The note of the ending signals: SIGHUP and SIGTERM noted instead of ending the program, one
// ignored at start left ignored, the handlers put back after; a wait sees a note made before it.
#include "app/core_logic/commun/fin_exterieure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace chariot {
namespace {

TEST(FinExterieure, LesSignauxDeFinSontNotes) {
  for (const int s : {SIGHUP, SIGTERM}) {
    {
      const NoteDesFins fins;
      EXPECT_TRUE(estNote(s));
      EXPECT_EQ(signalNote(), 0);
      ASSERT_EQ(::raise(s), 0);
      EXPECT_EQ(signalNote(), s);
      EXPECT_THROW(arreterSiSignalNote(), ArretExterieur);
      // Noted before the wait: it does not wait, on a pipe that will never have anything.
      int tube[2];
      ASSERT_EQ(::pipe(tube), 0);
      EXPECT_FALSE(attendrePret(tube[0], POLLIN));
      ::close(tube[0]);
      ::close(tube[1]);
    }
    struct sigaction apres {};
    ::sigaction(s, nullptr, &apres);
    EXPECT_EQ(apres.sa_handler, SIG_DFL);
  }
}

TEST(FinExterieure, UnSignalIgnoreAuDepartLeReste) {
  struct sigaction ignorer {
  }, avant{};
  ignorer.sa_handler = SIG_IGN;
  sigemptyset(&ignorer.sa_mask);
  ::sigaction(SIGTERM, &ignorer, &avant);
  {
    const NoteDesFins fins;
    EXPECT_FALSE(estNote(SIGTERM));
    EXPECT_TRUE(estNote(SIGHUP));
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(signalNote(), 0);
    EXPECT_NO_THROW(arreterSiSignalNote());
  }
  struct sigaction apres {};
  ::sigaction(SIGTERM, nullptr, &apres);
  EXPECT_EQ(apres.sa_handler, SIG_IGN);
  ::sigaction(SIGTERM, &avant, nullptr);
}

}  // namespace
}  // namespace chariot
