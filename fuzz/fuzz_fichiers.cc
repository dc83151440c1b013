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

// Aborts instead of using assert, so a broken promise stops the fuzzer as a crash even when NDEBUG
// is defined.
void verifier(bool condition) {
  if (!condition) std::abort();
}

// Binary mode keeps every byte, since the results are compared as exact text. A file that can't be
// opened gives an empty string.
std::string lire(const char* chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file closed before a loader opens it. Earlier content is truncated.
void ecrire(const char* chemin, const std::uint8_t* donnees, std::size_t taille) {
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
}

// Three tables follow the file through two round trips: a from the raw input, b from the first
// save, e from the second.
void articles(Console& c, const VerrouTenu& v, const std::uint8_t* donnees, std::size_t taille) {
  ecrire("donnee/articles.txt", donnees, taille);
  TableArticles a;
  Lecture lecture = Lecture::Incomplete;
  const std::int32_t n = chargementArticles(c, v, a.ref, a.poids, a.volume, a.prix, CAPACITE, lecture);
  verifier(n >= 0 && n <= CAPACITE);
  // A partial read carries no round-trip promise, so only the count is checked for it.
  if (lecture != Lecture::Entiere) return;
  verifier(sauvegardArticles(c, v, a.ref, a.poids, a.volume, a.prix, n) == 0);
  const std::string texte = lire("donnee/articles.txt");
  TableArticles b;
  verifier(chargementArticles(c, v, b.ref, b.poids, b.volume, b.prix, CAPACITE, lecture) == n);
  verifier(lecture == Lecture::Entiere);
  verifier(sauvegardArticles(c, v, b.ref, b.poids, b.volume, b.prix, n) == 0);
  TableArticles e;
  verifier(chargementArticles(c, v, e.ref, e.poids, e.volume, e.prix, CAPACITE, lecture) == n);
  // Saving keeps two decimals, so a may differ from b: 1.239 is saved as 1.24. Only the references
  // are compared with a; the reals must be stable from b to e. A NaN would fail here, being
  // unequal to itself.
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    verifier(b.ref[i] == a.ref[i] && e.ref[i] == b.ref[i]);
    verifier(e.poids[i] == b.poids[i] && e.volume[i] == b.volume[i] && e.prix[i] == b.prix[i]);
  }
  verifier(lire("donnee/articles.txt") == texte);
}

void clients(Console& c, const VerrouTenu& v, const std::uint8_t* donnees, std::size_t taille) {
  ecrire("donnee/client.txt", donnees, taille);
  TableClients t;
  Lecture lecture = Lecture::Incomplete;
  const std::int32_t n = charger_clients(c, v, t.numClient, t.cagnotte, t.etat, CAPACITE, lecture);
  verifier(n >= 0 && n <= CAPACITE);
  if (lecture != Lecture::Entiere) return;
  verifier(sauvegarde_clients(c, v, t.numClient, t.cagnotte, t.etat, n) == 0);
  const std::string texte = lire("donnee/client.txt");
  TableClients u;
  verifier(charger_clients(c, v, u.numClient, u.cagnotte, u.etat, CAPACITE, lecture) == n);
  verifier(lecture == Lecture::Entiere);
  // The kitty is left out because the first save may round it; the text comparison below covers
  // it.
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    verifier(u.numClient[i] == t.numClient[i] && u.etat[i] == t.etat[i]);
  }
  verifier(sauvegarde_clients(c, v, u.numClient, u.cagnotte, u.etat, n) == 0);
  verifier(lire("donnee/client.txt") == texte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  // Must come first: the data paths are relative to the directory it enters. Later inputs reuse
  // that directory.
  preparerDossierFuzz("chariot-fuzz");
  Console c(-1, -1, -1);
  DossierDonnees dossier(c);
  // Named so that it lives until the return, past both saves; an unnamed temporary would end on
  // this line.
  const SauvegardeEnCours unite(dossier);
  // The loaders and savers take the VerrouTenu that only this callback receives, so both round
  // trips run inside it.
  dossier.sousVerrou([&](const VerrouTenu& v) {
    articles(c, v, donnees, taille);
    clients(c, v, donnees, taille);
  });
  return 0;
}
