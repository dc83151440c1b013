// How every number of the manager's dialogues is read.
//
// One number is read; when it is refused (not a number of that kind, or out of its range) the
// retry message of the question is printed on standard output, the rest of the line is dropped and
// the number is read again, the question itself not being asked again. An accepted number leaves
// the rest of its line for the next question. (The menu choice has its own order: menu_resp.)
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace chariot {

class Console;

inline constexpr std::int32_t ENTIER_MAX = std::numeric_limits<std::int32_t>::max();

// An integer between `min` and `max`, both included.
[[nodiscard]] std::int32_t lireEntierEntre(Console& c, std::int32_t min, std::int32_t max, std::string_view relance);

// A reference or a client number: an integer of at least 1.
inline std::int32_t lireNumero(Console& c, std::string_view relance) {
  return lireEntierEntre(c, 1, ENTIER_MAX, relance);
}

// A yes/no answer of the manager interface: 0 for yes ("Oui"), 1 for no ("Non").
inline constexpr std::int32_t OUI = 0;
inline constexpr std::int32_t NON = 1;
inline std::int32_t lireOuiNon(Console& c, std::string_view relance) { return lireEntierEntre(c, OUI, NON, relance); }

// A weight, volume or price: a single-precision real that two decimals write as 0.01 or more
// (valeur_article.h); smaller ones are refused like 0.
[[nodiscard]] float lireValeurArticle(Console& c, std::string_view relance);

}  // namespace chariot
