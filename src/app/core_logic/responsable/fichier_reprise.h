// A recovery file of donnee/ (its name: NomReprise, dossier_donnees.h): the changes that a manager
// session ended from outside had not saved, kept for the next login. Text, one line each:
//
//   chariot-reprise 1          the format and its version
//   articles 2                 the article changes, in the order made
//   ajout 30 3 3.5 1.25        reference, weight, volume, price
//   suppression 12
//   clients 2                  then the client changes
//   ajout 9 0                  client number, card state
//   modification 5 1
//   fin
//
// ("modification" of an article takes its reference and three reals.) Reals are written with the
// fewest digits that read back to the very same single-precision value, so that a save of the
// changes taken up writes the very bytes the interrupted session would have written.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/lecteur.h"
#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;
class Texte;

// The changes of one recovery file, per table, in the order made.
struct ChangementsGardes {
  std::vector<ChangementArticle> articles;
  std::vector<ChangementClient> clients;
  std::size_t nombre() const { return articles.size() + clients.size(); }
};

// No session keeps more changes of one table than this (see Journal, journal_resp.h): a file that holds more
// is not one of ours.
inline constexpr std::int32_t CHANGEMENTS_GARDES_MAX = 4 * CAPACITE;

// Writes the changes still to apply of both journals as a recovery file holds them.
void ecrireReprise(Texte& t, const JournalArticles& articles, const JournalClients& clients);
// The same for changes already read from one.
void ecrireReprise(Texte& t, const ChangementsGardes& g);

// Reads a whole recovery file into `g`; false when it is not one, whole, or holds a value the
// tables could not hold (as the table files' loaders check: a number that does not fit in 32 bits,
// a real that is not a finite single-precision value such as "inf"), and then `g` is to be dropped.
[[nodiscard]] bool lireReprise(Lecteur& l, ChangementsGardes& g);

// How reading the recovery file went.
enum class LectureReprise {
  Lue,        // read whole: its changes are in `g`
  Absente,    // gone (taken or removed by another session meanwhile)
  Interdite,  // this account may not read it (`erreur`)
  Abimee,     // cannot be read whole, or is not one of ours
};

// Reads the recovery file `r` in the folder `l` reaches. Prints nothing.
[[nodiscard]] LectureReprise lireFichierReprise(const LectureDossier& l, const NomReprise& r, ChangementsGardes& g,
                                                int& erreur);

// Names on standard error a recovery file that is not offered, and stays as it is: one this
// account may not read (`lecture` Interdite, with `erreur`), or one damaged.
void avertirRepriseNonProposee(Console& c, const NomReprise& r, LectureReprise lecture, int erreur);

// The part of a save that keeps the session's changes in a new recovery file (a new file gets
// mode 0666 less the umask, as the tables). A failed write is told on standard error.
class SauvegardeReprise final : public FichierASauver {
 public:
  SauvegardeReprise(NomReprise nom, const JournalArticles& articles, const JournalClients& clients);
  bool fusionner(Console& c, Texte& contenu) override;
  void direEchec(Console& c, int erreur) const override;

 private:
  const JournalArticles& articles_;
  const JournalClients& clients_;
};

// The part of a save that takes a recovery file up: read again under the lock, then removed; its
// changes are `changements()` once the file is removed (enregistre()). One gone, damaged or that
// cannot be removed meanwhile is told, and nothing of it is taken.
class PriseReprise final : public FichierASauver {
 public:
  explicit PriseReprise(NomReprise nom);
  bool relire(Console& c, LectureDossier& l) override;
  bool fusionner(Console& c, Texte& contenu) override;
  void direEchec(Console& c, int erreur) const override;
  const ChangementsGardes& changements() const { return changements_; }

 private:
  ChangementsGardes changements_;
};

// The part of a save that removes a recovery file whose changes were declined or kept again; one
// that cannot be removed is told.
class SuppressionReprise final : public FichierASauver {
 public:
  explicit SuppressionReprise(NomReprise nom);
  bool fusionner(Console& c, Texte& contenu) override;
  void direEchec(Console& c, int erreur) const override;
};

}  // namespace chariot
