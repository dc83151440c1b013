// Fuzz target: the article and client loaders, and the reader of recovery files, on any bytes.
//
// Each input is written as both data files and as a recovery file, and loaded. Beyond "no crash,
// no undefined behaviour, no hang", it checks what the loaders promise: a count between -1 and the
// capacity, and, for a file read whole, a saved table that reloads whole to the same table and
// saves to the same text; a recovery file read whole holds no more changes than a session keeps,
// and written again reads back to the very same changes, and writes to the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "app/core_logic/responsable/fichier_reprise.h"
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
    dossier.sousVerrou([&](LectureDossier& v) {
      t.nbArticles = chargementArticles(c, v, t.ref, t.poids, t.volume, t.prix, CAPACITE);
      lecture = v.lecture(FichierDonnees::Articles);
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
    dossier.sousVerrou([&](LectureDossier& v) {
      table.nbClients = charger_clients(c, v, table.numClient, table.cagnotte, table.etat, CAPACITE);
      lecture = v.lecture(FichierDonnees::Clients);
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

// The same bits: a recovery file's reals must come back exactly.
bool memesBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool memes(const ChangementArticle& a, const ChangementArticle& b) {
  return a.operation == b.operation && a.cle == b.cle && memesBits(a.poids, b.poids) && memesBits(a.volume, b.volume) &&
         memesBits(a.prix, b.prix);
}

bool memes(const ChangementClient& a, const ChangementClient& b) {
  return a.operation == b.operation && a.cle == b.cle && a.etat == b.etat;
}

template <class Ch>
bool memes(const std::vector<Ch>& a, const std::vector<Ch>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!memes(a[i], b[i])) return false;
  }
  return true;
}

void reprise(DossierDonnees& dossier, const std::uint8_t* donnees, std::size_t taille) {
  const auto nom = NomReprise::depuis("reprise-20270102-083000-000000000-1.txt");
  verifier(nom.has_value());
  auto lireGardes = [&](ChangementsGardes& g) {
    LectureReprise lecture = LectureReprise::Abimee;
    dossier.sousVerrou([&](const LectureDossier& v) {
      int erreur = 0;
      lecture = lireFichierReprise(v, *nom, g, erreur);
    });
    return lecture;
  };
  ecrire(nom->chemin().c_str(), donnees, taille);
  ChangementsGardes g;
  if (lireGardes(g) != LectureReprise::Lue) {
    verifier(g.nombre() == 0);
    return;
  }
  verifier(g.articles.size() <= CHANGEMENTS_GARDES_MAX && g.clients.size() <= CHANGEMENTS_GARDES_MAX);
  Texte texte;
  ecrireReprise(texte, g);
  const std::string ecrit(texte.contenu());
  ecrire(nom->chemin().c_str(), reinterpret_cast<const std::uint8_t*>(ecrit.data()), ecrit.size());
  ChangementsGardes h;
  verifier(lireGardes(h) == LectureReprise::Lue);
  verifier(memes(g.articles, h.articles) && memes(g.clients, h.clients));
  Texte encore;
  ecrireReprise(encore, h);
  verifier(encore.contenu() == ecrit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  preparerDossierFuzz("chariot-fuzz");
  Console c(-1, -1, -1);
  DossierDonnees dossier(c);
  articles(c, dossier, donnees, taille);
  clients(c, dossier, donnees, taille);
  reprise(dossier, donnees, taille);
  return 0;
}
