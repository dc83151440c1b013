// The manager's article dialogues: they ask, check the form and sign of each answer and hand the
// answers back; the table operations (operations_articles.h) call them, then change the table.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

class Console;

// Asks for a reference and shows the first row holding it, or says it is not there.
void affichUnArticle(Console& c, std::span<const std::int32_t> ref, std::span<const float> poids,
                     std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles);

// Asks for the new article's reference, then, only when no row of 0 to nbArticles-1 holds it, for
// its weight, volume and price.
void affichAjoutArticle(Console& c, std::int32_t& refNouveau, float& poidsNouveau, float& volumeNouveau,
                        float& prixNouveau, std::span<const std::int32_t> ref, std::int32_t nbArticles);

// Asks for the reference of the article to delete.
void affichSupprimerArticle(Console& c, std::int32_t& refSupprimee);

// Asks for the reference of the article to change and its new weight, volume and price, all four
// before anything is looked up.
void affichModifierArticle(Console& c, std::int32_t& refModifiee, float& nouveauPoids, float& nouveauVolume,
                           float& nouveauPrix);

}  // namespace chariot
