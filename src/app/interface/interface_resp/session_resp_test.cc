// The end of a manager session whose saves fail: donnee/ disappears between loading and choice 12,
// so neither file can be written and no confirmation may be printed.
#include "app/interface/interface_resp/session_resp.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/disque.h"
#include "outils/dossier_de_travail.h"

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

// One end of a pipe, closed at the latest when it goes out of scope.
Descripteur bout(int fd) { return {disqueReel(), fd}; }

class SessionResp : public DossierDeTravail {};

TEST_F(SessionResp, SauvegardesEchoueesSansConfirmation) {
  std::ofstream("donnee/articles.txt") << "\t 1\t  1.00\t 1.00\t 1.00\n";
  std::ofstream("donnee/client.txt") << "1 0.00 0\n";

  int entree[2], sortie[2], erreur[2];
  ASSERT_EQ(::pipe(entree), 0);
  ASSERT_EQ(::pipe(sortie), 0);
  ASSERT_EQ(::pipe(erreur), 0);
  Descripteur entreeSession = bout(entree[0]), sortieSession = bout(sortie[1]), erreurSession = bout(erreur[1]);
  Descripteur sortieLue = bout(sortie[0]), erreurLue = bout(erreur[0]);
  std::jthread session([&] {
    Console c(entreeSession.get(), sortieSession.get(), erreurSession.get());
    try {
      DossierDonnees dossier(c);
      global_resp(c, dossier);
    } catch (const FinDeSaisie&) {
    }
    c.vider();
    static_cast<void>(sortieSession.fermer());
    static_cast<void>(erreurSession.fermer());
  });
  // Closed before the session is joined on every way out of the test: a session still waiting for
  // an answer meets the end of its input and ends.
  Descripteur reponses = bout(entree[1]);

  // Once the menu waits for its choice, both tables are loaded: take their directory away.
  const std::string invite = "Vous choisissez: ";
  std::string ecran;
  pollfd p{sortieLue.get(), POLLIN, 0};
  while (ecran.find(invite) == std::string::npos && ::poll(&p, 1, 5000) > 0) {
    char b[4096];
    ssize_t n = ::read(sortieLue.get(), b, sizeof b);
    if (n <= 0) break;
    ecran.append(b, static_cast<std::size_t>(n));
  }
  ASSERT_NE(ecran.find(invite), std::string::npos);
  fs::remove_all("donnee");
  ASSERT_EQ(::write(reponses.get(), "12\n", 3), 3);
  static_cast<void>(reponses.fermer());

  ecran += lireTout(sortieLue.get());
  const std::string erreurs = lireTout(erreurLue.get());
  session.join();

  EXPECT_TRUE(ecran.ends_with(invite + "Au revoir !\n")) << ecran;
  EXPECT_EQ(erreurs, "\n Problème ouverture ficher\nfopen: No such file or directory\n");
}

}  // namespace
}  // namespace chariot
