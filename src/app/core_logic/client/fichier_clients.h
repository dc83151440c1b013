// The client file "donnee/client.txt": one client a line, number, kitty and card state.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"

namespace chariot {

class Console;

// Loads the client file of the folder `v` holds into the columns, at most `capacite` rows, read with "%d %f %d".
// Results and messages as for the article file (fichier_articles.h).
std::int32_t charger_clients(Console& c, const VerrouTenu& v, std::span<std::int32_t> numClient,
                             std::span<float> cagnotte, std::span<std::int32_t> etat, std::int32_t capacite,
                             Lecture& lecture, Avis avis = Avis::Donner);

// Replaces the client file with rows 0 to nbClients-1, each "%d %.2f %d\n", during a save unit.
// Returns SAUVEGARDE_FAITE when written; SAUVEGARDE_IMPOSSIBLE when it could not be (then "fopen: "
// and the system's report on standard error, or the refused lock's message, and the file as it
// was).
[[nodiscard]] std::int32_t sauvegarde_clients(Console& c, const VerrouTenu& v, std::span<const std::int32_t> numClient,
                                              std::span<const float> cagnotte, std::span<const std::int32_t> etat,
                                              std::int32_t nbClients);

}  // namespace chariot
