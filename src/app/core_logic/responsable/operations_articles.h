// The manager's changes to the article table. Each one runs its dialogue (dialogues_articles.h)
// and then changes the table in memory through the session's journal (noterEtAppliquer), which
// notes the change as it applies it; the file is written when the manager quits.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// Results of ajouterArticle.
inline constexpr std::int32_t ARTICLE_AJOUTE = 0;
inline constexpr std::int32_t ARTICLE_EXISTANT = -1;
inline constexpr std::int32_t TABLE_PLEINE = -2;

// Runs the addition dialogue, starting from the values given, then: a table of `capacite` rows
// refuses with the full-table message on standard error, a reference already present with the
// article-already-there message; otherwise the article becomes the last row.
std::int32_t ajouterArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                            std::span<float> prix, std::int32_t& nbArticles, std::int32_t capacite,
                            std::int32_t refNouveau, float poidsNouveau, float volumeNouveau, float prixNouveau,
                            JournalArticles& journal);

// Asks for a reference and removes its first row, the rows after it moving up in order. An absent
// reference changes nothing (rechercheRefArticle's not-found message on standard error).
void supprimerArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                      std::span<float> prix, std::int32_t& nbArticles, JournalArticles& journal);

// Asks for a reference and three new values, then replaces the weight, volume and price of its
// first row, which keeps its reference and place. An absent reference changes nothing.
void modifierArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                     std::span<float> prix, std::int32_t nbArticles, JournalArticles& journal);

}  // namespace chariot
