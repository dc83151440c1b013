// Loading a table file row by row, shared by the article and client files.
#pragma once

#include <cstdint>

#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

namespace detail {
// How a table file opened for a load.
enum class OuvertureTable {
  Lisible,     // a regular file, `fichier` ready
  SansLignes,  // opened, but not a regular file (a directory, a device, a pipe): no row, no "fopen"
  NonOuvert,   // missing, or the open failed
};

// Opens `f` for a load, in the folder `l` reaches. Unless the file is Lisible, `lecture` and the
// messages are already settled: "fopen: " and the system's report when it cannot be opened, the
// warning that it could not be read when it exists but cannot be read (all silent with
// Avis::Taire); a missing file counts as read whole.
[[nodiscard]] OuvertureTable ouvrirTable(Console& c, const LectureDossier& l, FichierDonnees f, FichierLu& fichier,
                                         Lecture& lecture, Avis avis);
}  // namespace detail

// Reads the rows of `f` until its end, in the folder `l` reaches (under the lock when it could be
// had, without it otherwise): `lireLigne(lecteur, ligne)` reads one row's numbers into `ligne`
// (Lu::Oui when all of them were read, Lu::Fin when the file ended before the row's first number,
// Lu::Non otherwise) and `stocker(i, ligne)` puts it in row i. Stops at the first row that cannot be
// read whole, and at a row read while `capacite` rows are already stored (then "Tableau plein" on
// standard error). Returns the number of rows stored, or FICHIER_NON_OUVERT when the file cannot be
// opened (the system's report on standard error after "fopen: "); a path that is not a regular file
// (a directory, a pipe) is not read: no row, and the warning that it could not be read. The hold
// `l` notes whether the file was read to its end, or does not exist (LectureDossier::lecture), so
// that the session may write it back; at the start-up load, the folder keeps it. With Avis::Taire
// nothing at all is printed.
template <class Ligne, class LireLigne, class Stocker>
std::int32_t chargerTable(Console& c, LectureDossier& l, FichierDonnees f, std::int32_t capacite, LireLigne lireLigne,
                          Stocker stocker, Avis avis = Avis::Donner) {
  // The hold keeps how the file was read, whichever way this ends.
  Lecture lecture = Lecture::Incomplete;
  struct Noter {
    LectureDossier& l;
    FichierDonnees f;
    const Lecture& lecture;
    ~Noter() { l.noterLecture(f, lecture); }
  } noter{l, f, lecture};
  const bool bavard = avis == Avis::Donner;
  const char* const chemin = cheminFichier(f);
  FichierLu fichier;
  switch (detail::ouvrirTable(c, l, f, fichier, lecture, avis)) {
    case detail::OuvertureTable::Lisible:
      break;
    case detail::OuvertureTable::SansLignes:
      return 0;
    case detail::OuvertureTable::NonOuvert:
      return FICHIER_NON_OUVERT;
  }
  Lecteur lecteur(fichier);
  std::int32_t n = 0;
  lecture = Lecture::Entiere;
  for (;;) {
    Ligne ligne{};
    Lu r = lireLigne(lecteur, ligne);
    if (r == Lu::Oui) {
      if (n >= capacite) {
        if (bavard) c.signaler("Tableau plein");
        lecture = Lecture::Incomplete;
        break;
      }
      stocker(n++, ligne);
      continue;
    }
    if (lecteur.enErreur()) {
      if (bavard) avertirFichierIllisible(c, chemin);
      lecture = Lecture::Incomplete;
    } else if (r == Lu::Non) {
      if (bavard) avertirLigneIllisible(c, chemin);
      lecture = Lecture::Incomplete;
    }
    break;
  }
  return n;
}

// The count a session keeps of a loader's result: a file that cannot be opened is an empty table.
[[nodiscard]] constexpr std::int32_t compteCharge(std::int32_t resultat) {
  return resultat == FICHIER_NON_OUVERT ? 0 : resultat;
}

// Reads the table file `f` again in the hold `l`, silently, for a save or a checkout that must see
// what other sessions saved meanwhile: `charger(avis)` runs the table's loader, whose count goes to
// `nb` (a file that cannot be opened, a missing one among them, is an empty table). False when the
// file could not be read whole (the table then holds the rows read), so that it is not written
// back.
template <class Charger>
[[nodiscard]] bool relireTable(LectureDossier& l, FichierDonnees f, std::int32_t& nb, Charger charger) {
  nb = compteCharge(charger(Avis::Taire));
  return l.lecture(f) == Lecture::Entiere;
}

}  // namespace chariot
