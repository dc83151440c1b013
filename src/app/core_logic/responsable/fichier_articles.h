// The article file "donnee/articles.txt": one article a line, its reference and three reals.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

class Console;
class Texte;

// Loads the article file, in the folder `l` reaches, into the columns, at most `capacite` rows,
// read with "%d %f %f %f" (a row is the next four numbers, whatever the spacing). Returns the number
// of rows loaded, or FICHIER_NON_OUVERT when the file cannot be opened (then "fopen: " and the
// system's report on standard error, columns untouched). A file that ends in an unreadable row or
// holds more than `capacite` rows is loaded up to there, with a warning; the hold `l` notes whether
// the file may be written back (chargerTable, chargement.h).
std::int32_t chargementArticles(Console& c, LectureDossier& l, std::span<std::int32_t> ref, std::span<float> poids,
                                std::span<float> volume, std::span<float> prix, std::int32_t capacite,
                                Avis avis = Avis::Donner);

// Reads the file again, in the folder `l` reaches, for a save that must see what other sessions
// saved meanwhile, as relireTable (chargement.h) says.
[[nodiscard]] bool relireArticles(Console& c, LectureDossier& l, TableArticles& a);

// Writes into `fichier` rows 0 to nbArticles-1 as the article file holds them, each
// "\t %d\t  %.2f\t %.2f\t %.2f\n".
void sauvegardArticles(Texte& fichier, std::span<const std::int32_t> ref, std::span<const float> poids,
                       std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles);

// The article file's part in a save (DossierDonnees::sauvegarder): the file read again, silently,
// into a table; `changements` applies the session's changes to it (false: nothing is written);
// its rows are written back. A failed write is told "\n Problème ouverture ficher\n" on standard
// error.
class SauvegardeArticles final : public FichierASauver {
 public:
  using Changements = std::function<bool(Console&, TableArticles&)>;
  explicit SauvegardeArticles(Changements changements);

  bool relire(Console& c, LectureDossier& l) override;
  bool fusionner(Console& c, Texte& contenu) override;
  void direEchec(Console& c, int erreur) const override;

 private:
  Changements changements_;
  TableArticles table_;
};

}  // namespace chariot
