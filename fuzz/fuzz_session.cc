// Fuzz target: a whole run of the program, both interfaces, with the input as standard input.
//
// The data files are put back before each run. Whatever is typed, a run ends (by its own end or at
// the end of the input), and afterwards each table file is either as it was or one that loads
// whole; a run stopped by the end of the input has changed neither table file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "dossier_fuzz.h"
#include "main/programme.h"

namespace {

namespace fs = std::filesystem;
using namespace chariot;

void verifier(bool condition) {
  if (!condition) std::abort();
}

const std::string ARTICLES =
    "\t 101\t  9.00\t 9.50\t 3.20\n\t 102\t  5.00\t 6.00\t 7.49\n\t 103\t  1.00\t 1.20\t 1.15\n";
const std::string CLIENTS = "7 4.50 0\n1 12.40 0\n2 0.00 1\n";
const std::string MDP = "sdqlhu2026 3";  // panier2026

std::string lire(const char* chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

void ecrire(const char* chemin, const std::string& texte) { std::ofstream(chemin, std::ios::binary) << texte; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  preparerDossierFuzz("chariot-fuzz-session");
  ecrire("donnee/articles.txt", ARTICLES);
  ecrire("donnee/client.txt", CLIENTS);
  ecrire("donnee/mdp.txt", MDP);

  const int fd = memfd_create("entree", MFD_CLOEXEC);
  verifier(fd >= 0);
  verifier(write(fd, donnees, taille) == static_cast<ssize_t>(taille));
  verifier(lseek(fd, 0, SEEK_SET) == 0);
  FinProgramme fin = FinProgramme::Normale;
  {
    Console c(fd, -1, -1);
    fin = executerProgramme(c);
  }
  close(fd);
  // Nobody reads the screen here, so it never closes; no failure is unplanned.
  verifier(fin == FinProgramme::Normale || fin == FinProgramme::FinDeSaisie);
  const bool finDeSaisie = fin == FinProgramme::FinDeSaisie;

  const std::string articles = lire("donnee/articles.txt"), clients = lire("donnee/client.txt");
  if (finDeSaisie) verifier(articles == ARTICLES && clients == CLIENTS);
  Console c(-1, -1, -1);
  DossierDonnees dossier(c);
  dossier.sousVerrou([&](LectureDossier& v) {
    TableArticles a;
    verifier(chargementArticles(c, v, a.ref, a.poids, a.volume, a.prix, CAPACITE) >= 0);
    verifier(v.lecture(FichierDonnees::Articles) == Lecture::Entiere);
    TableClients t;
    verifier(charger_clients(c, v, t.numClient, t.cagnotte, t.etat, CAPACITE) >= 0);
    verifier(v.lecture(FichierDonnees::Clients) == Lecture::Entiere);
  });
  for (const auto& f : fs::directory_iterator("donnee")) {
    const std::string nom = f.path().filename().string();
    verifier(nom == "articles.txt" || nom == "client.txt" || nom == "mdp.txt");
  }
  return 0;
}
