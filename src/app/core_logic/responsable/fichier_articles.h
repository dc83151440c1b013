// The article file "donnee/articles.txt": one article a line, its reference and three reals.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"

namespace chariot {

class Console;

// Loads the article file of the folder `v` holds into the columns, at most `capacite` rows, read with "%d %f %f %f" (a
// row is the next four numbers, whatever the spacing). Returns the number of rows loaded, or FICHIER_NON_OUVERT when
// the file cannot be opened (then "fopen: " and the system's report on standard error, columns
// untouched). A file that ends in an unreadable row or holds more than `capacite` rows is loaded up
// to there, with a warning; `lecture` says whether the file may be written back.
std::int32_t chargementArticles(Console& c, const VerrouTenu& v, std::span<std::int32_t> ref, std::span<float> poids,
                                std::span<float> volume, std::span<float> prix, std::int32_t capacite, Lecture& lecture,
                                Avis avis = Avis::Donner);

// Replaces the article file with rows 0 to nbArticles-1, each "\t %d\t  %.2f\t %.2f\t %.2f\n",
// during a save unit. Returns SAUVEGARDE_FAITE when written; SAUVEGARDE_IMPOSSIBLE when it could
// not be (then the open-problem message on standard error, or the refused lock's message,
// and the file as it was).
[[nodiscard]] std::int32_t sauvegardArticles(Console& c, const VerrouTenu& v, std::span<const std::int32_t> ref,
                                             std::span<const float> poids, std::span<const float> volume,
                                             std::span<const float> prix, std::int32_t nbArticles);

}  // namespace chariot
