// The client file "donnee/client.txt": one client a line, number, kitty and card state.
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

// Loads the client file, in the folder `l` reaches, into the columns, at most `capacite` rows, read
// with "%d %f %d". Results and messages as for the article file (fichier_articles.h).
std::int32_t charger_clients(Console& c, LectureDossier& l, std::span<std::int32_t> numClient,
                             std::span<float> cagnotte, std::span<std::int32_t> etat, std::int32_t capacite,
                             Avis avis = Avis::Donner);

// Reads the file again, in the folder `l` reaches, for a save or a checkout that must see what
// other sessions saved meanwhile, as relireTable (chargement.h) says.
[[nodiscard]] bool relireClients(Console& c, LectureDossier& l, TableClients& cl);

// Writes into `fichier` rows 0 to nbClients-1 as the client file holds them, each "%d %.2f %d\n".
void sauvegarde_clients(Texte& fichier, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                        std::span<const std::int32_t> etat, std::int32_t nbClients);

// The client file's part in a save (DossierDonnees::sauvegarder): the file read again, silently,
// into a table; `changements` applies the session's changes to it (false: nothing is written);
// its rows are written back. A failed write is told "fopen: " and the system's report on
// standard error.
class SauvegardeClients final : public FichierASauver {
 public:
  using Changements = std::function<bool(Console&, TableClients&)>;
  explicit SauvegardeClients(Changements changements);

  bool relire(Console& c, LectureDossier& l) override;
  bool fusionner(Console& c, Texte& contenu) override;
  void direEchec(Console& c, int erreur) const override;

 private:
  Changements changements_;
  TableClients table_;
};

}  // namespace chariot
