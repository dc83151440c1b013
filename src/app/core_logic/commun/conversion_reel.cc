#include "app/core_logic/commun/conversion_reel.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace chariot {

namespace {
// std::from_chars rounds as strtof and strtod do, several times faster. It reads no "+" and no
// "0x", and it reports a value out of range instead of giving it: those texts go to the C library.
template <class T>
bool convertirVite(const std::string& texte, T& v) {
  const char* debut = texte.data();
  const char* fin = debut + texte.size();
  if (debut != fin && *debut == '+') ++debut;
  auto [suite, erreur] = std::from_chars(debut, fin, v);
  return erreur == std::errc{} && suite == fin;
}
}  // namespace

float convertirReel(const std::string& texte) {
  float v = 0;
  if (convertirVite(texte, v)) return v;
  return std::strtof(texte.c_str(), nullptr);
}

double convertirDouble(const std::string& texte) {
  double v = 0;
  if (convertirVite(texte, v)) return v;
  return std::strtod(texte.c_str(), nullptr);
}

}  // namespace chariot
