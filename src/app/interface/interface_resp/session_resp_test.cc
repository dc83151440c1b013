// The end of a manager session whose saves fail: donnee/ disappears between loading and choice 12,
// so neither file can be written and no confirmation may be printed.
#include "app/interface/interface_resp/session_resp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace chariot {
namespace {

namespace fs = std::filesystem;

std::string lireTout(int fd) {
  std::string r;
  char b[4096];
  ssize_t n;
  while ((n = ::read(fd, b, sizeof b)) > 0) r.append(b, static_cast<std::size_t>(n));
  return r;
}

TEST(SessionResp, SauvegardesEchoueesSansConfirmation) {
  char modele[] = "/tmp/chariot-session-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const fs::path dossier = modele;
  const fs::path avant = fs::current_path();
  fs::create_directory(dossier / "donnee");
  std::ofstream(dossier / "donnee/articles.txt") << "\t 1\t  1.00\t 1.00\t 1.00\n";
  std::ofstream(dossier / "donnee/client.txt") << "1 0.00 0\n";
  fs::current_path(dossier);

  int entree[2], sortie[2], erreur[2];
  ASSERT_EQ(::pipe(entree), 0);
  ASSERT_EQ(::pipe(sortie), 0);
  ASSERT_EQ(::pipe(erreur), 0);
  std::thread session([&] {
    Console c(entree[0], sortie[1], erreur[1]);
    global_resp(c);
    c.vider();
    ::close(sortie[1]);
    ::close(erreur[1]);
  });

  // Once the menu waits for its choice, both tables are loaded: take their directory away.
  const std::string invite = "Vous choisissez: ";
  std::string ecran;
  pollfd p{sortie[0], POLLIN, 0};
  while (ecran.find(invite) == std::string::npos && ::poll(&p, 1, 5000) > 0) {
    char b[4096];
    ssize_t n = ::read(sortie[0], b, sizeof b);
    if (n <= 0) break;
    ecran.append(b, static_cast<std::size_t>(n));
  }
  ASSERT_NE(ecran.find(invite), std::string::npos);
  fs::remove_all(dossier / "donnee");
  ASSERT_EQ(::write(entree[1], "12\n", 3), 3);
  ::close(entree[1]);

  ecran += lireTout(sortie[0]);
  const std::string erreurs = lireTout(erreur[0]);
  session.join();
  ::close(entree[0]);
  ::close(sortie[0]);
  ::close(erreur[0]);
  fs::current_path(avant);
  fs::remove_all(dossier);

  EXPECT_TRUE(ecran.ends_with(invite + "Au revoir !\n")) << ecran;
  EXPECT_EQ(erreurs, "\n Problème ouverture ficher\nfopen: No such file or directory\n");
}

}  // namespace
}  // namespace chariot
