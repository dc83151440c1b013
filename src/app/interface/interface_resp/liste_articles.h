// The article list screen, shown by both menus.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

class Console;

// Prints the title, the column heads and rows 0 to nbArticles-1, each followed by an empty line.
void affichArticles(Console& c, std::span<const std::int32_t> ref, std::span<const float> poids,
                    std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles);

}  // namespace chariot
