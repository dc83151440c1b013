// Fuzz target: the article and client loaders on any bytes.
//
// Each input is written as both data files and loaded. Beyond "no crash, no undefined behaviour,
// no hang", it checks what the loaders promise: a count between -1 and the capacity, and, for a
// file read whole, a saved table that reloads whole to the same table and saves to the same text.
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

namespace {

namespace fs = std::filesystem;
using namespace chariot;

void verifier(bool condition) {
  if (!condition) std::abort();
}

std::string lire(const char* chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

void ecrire(const char* chemin, const std::uint8_t* donnees, std::size_t taille) {
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
}

// Saves `table` whole as the article or client file, through the save path.
template <class Sauvegarde, class Table>
void sauver(DossierDonnees& dossier, const Table& table) {
  Sauvegarde fichier([&](Console&, Table& dansLeFichier) {
    dansLeFichier = table;
    return true;
  });
  dossier.sauvegarder({&fichier});
  verifier(fichier.enregistre());
}

void articles(Console& c, DossierDonnees& dossier, const std::uint8_t* donnees, std::size_t taille) {
  ecrire("donnee/articles.txt", donnees, taille);
  TableArticles a;
  Lecture lecture = Lecture::Incomplete;
  auto charger = [&](TableArticles& t) {
    dossier.sousVerrou([&](const LectureDossier& v) {
      t.nbArticles = chargementArticles(c, v, t.ref, t.poids, t.volume, t.prix, CAPACITE, lecture);
    });
    return t.nbArticles;
  };
  const std::int32_t n = charger(a);
  verifier(n >= 0 && n <= CAPACITE);
  if (lecture != Lecture::Entiere) return;
  sauver<SauvegardeArticles>(dossier, a);
  const std::string texte = lire("donnee/articles.txt");
  TableArticles b;
  verifier(charger(b) == n);
  verifier(lecture == Lecture::Entiere);
  sauver<SauvegardeArticles>(dossier, b);
  TableArticles e;
  verifier(charger(e) == n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    verifier(b.ref[i] == a.ref[i] && e.ref[i] == b.ref[i]);
    verifier(e.poids[i] == b.poids[i] && e.volume[i] == b.volume[i] && e.prix[i] == b.prix[i]);
  }
  verifier(lire("donnee/articles.txt") == texte);
}

void clients(Console& c, DossierDonnees& dossier, const std::uint8_t* donnees, std::size_t taille) {
  ecrire("donnee/client.txt", donnees, taille);
  TableClients t;
  Lecture lecture = Lecture::Incomplete;
  auto charger = [&](TableClients& table) {
    dossier.sousVerrou([&](const LectureDossier& v) {
      table.nbClients = charger_clients(c, v, table.numClient, table.cagnotte, table.etat, CAPACITE, lecture);
    });
    return table.nbClients;
  };
  const std::int32_t n = charger(t);
  verifier(n >= 0 && n <= CAPACITE);
  if (lecture != Lecture::Entiere) return;
  sauver<SauvegardeClients>(dossier, t);
  const std::string texte = lire("donnee/client.txt");
  TableClients u;
  verifier(charger(u) == n);
  verifier(lecture == Lecture::Entiere);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    verifier(u.numClient[i] == t.numClient[i] && u.etat[i] == t.etat[i]);
  }
  sauver<SauvegardeClients>(dossier, u);
  verifier(lire("donnee/client.txt") == texte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  preparerDossierFuzz("chariot-fuzz");
  Console c(-1, -1, -1);
  DossierDonnees dossier(c);
  articles(c, dossier, donnees, taille);
  clients(c, dossier, donnees, taille);
  return 0;
}
