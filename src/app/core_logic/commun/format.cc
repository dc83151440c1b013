#include "app/core_logic/commun/format.h"

#include <charconv>
#include <cstring>

namespace chariot {

namespace detail {
void formatInvalide(const char*) {}
}  // namespace detail

std::size_t ecrireReel(char* tampon, double v) {
  auto [fin, erreur] = std::to_chars(tampon, tampon + TAILLE_MAX_REEL, v, std::chars_format::fixed, 2);
  (void)erreur;  // the buffer holds any double
  std::size_t n = static_cast<std::size_t>(fin - tampon);
  if (n == 5 && std::memcmp(tampon, "-0.00", 5) == 0) {
    std::memcpy(tampon, "0.00", 4);
    n = 4;
  }
  return n;
}

std::size_t ecrireEntier(char* tampon, std::int32_t v) {
  auto [fin, erreur] = std::to_chars(tampon, tampon + 12, v);
  (void)erreur;
  return static_cast<std::size_t>(fin - tampon);
}

}  // namespace chariot
