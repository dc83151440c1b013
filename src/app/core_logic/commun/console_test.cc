#include "app/core_logic/commun/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

#include "outils/console_fichiers.h"

namespace chariot {
namespace {

// The rows of a long recap, written in one pass while the screen's buffer has room for the longest
// text of a row and piece by piece near its end, come out as a text built piece by piece gives them,
// across many fillings of the buffer; a long text among them takes the other way at once.
TEST(Console, LesLignesEcritesEnUnePasseCommeMorceauParMorceau) {
  ConsoleFichiers c("");
  Texte attendu;
  const std::string longue(70000, '=');
  for (std::int32_t i = 0; i < 20000; ++i) {
    const float p = static_cast<float>(i % 997) / 8.0f + 0.005f;
    const float v = -static_cast<float>(i) * 1.01f;
    const std::int32_t q = i % 9 + 1;
    (*c).afficher("%d\t %d\t %.2f\t %.2f\t %.2f\n", 1000 + i, q, p, v, p * static_cast<float>(q));
    attendu.ecrire("%d\t %d\t %.2f\t %.2f\t %.2f\n", 1000 + i, q, p, v, p * static_cast<float>(q));
    if (i % 5000 == 4999) {
      (*c).afficher("%s|%d\n", longue, i);
      attendu.ecrire("%s|%d\n", longue, i);
    }
  }
  EXPECT_GT(attendu.contenu().size(), 10 * 65536u);
  EXPECT_EQ(c.sortie(), attendu.contenu());
}

// A screen left non-blocking, on a pipe smaller than one buffer: the system takes each write in
// part, and the console goes on from the first byte not taken, so the screen reads as written.
TEST(Console, EcritureEnPartiesRepriseOuElleSArrete) {
  int tube[2];
  ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
  ASSERT_GT(::fcntl(tube[1], F_SETPIPE_SZ, 4096), 0);
  ASSERT_EQ(::fcntl(tube[1], F_SETFL, O_NONBLOCK), 0);
  std::string lu;
  std::thread lecteur([&] {
    char b[1024];
    for (ssize_t n; (n = ::read(tube[0], b, sizeof b)) > 0;) lu.append(b, static_cast<std::size_t>(n));
  });
  Texte attendu;
  {
    Console c(-1, tube[1], -1);
    for (std::int32_t i = 0; i < 20000; ++i) {
      c.afficher("ligne %d\n", i);
      attendu.ecrire("ligne %d\n", i);
    }
    c.vider();
  }
  ::close(tube[1]);
  lecteur.join();
  ::close(tube[0]);
  EXPECT_GT(attendu.contenu().size(), 2 * 65536u);
  EXPECT_TRUE(lu == attendu.contenu()) << lu.size() << " bytes read, " << attendu.contenu().size() << " written";
}

}  // namespace
}  // namespace chariot
