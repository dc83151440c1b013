/*
 * Shifts ASCII letters in place, byte by byte; both public functions run the same forward
 * computation.
 */
#include "app/core_logic/responsable/cesar.h"

#include <algorithm>

namespace chariot {

namespace {
// With shift 3, 'z' gives (25 + 3) % 26 = 2, so 'c'.
char decaler(char octet, std::int32_t decalage) {
  const auto b = static_cast<signed char>(octet);
  std::int64_t base;
  if (b >= 'a' && b <= 'z') {
    base = 'a';
  } else if (b >= 'A' && b <= 'Z') {
    base = 'A';
  } else {
    return octet;
  }
  // Between base-25 and base+25: one byte holds it.
  const std::int64_t v = (b - base + std::int64_t{decalage}) % 26 + base;
  return static_cast<char>(v);
}
}  // namespace

void chiffrementCesar(std::string& texte, std::int32_t decalage) {
  // Without a NUL, find returns npos, which min brings down to the size.
  const std::size_t longueur = std::min(texte.find('\0'), texte.size());
  for (std::size_t i = 0; i < longueur; ++i) texte[i] = decaler(texte[i], decalage);
}

void dechiffrerCesar(std::string& texte, std::int32_t decalage) { chiffrementCesar(texte, decalage); }

}  // namespace chariot
