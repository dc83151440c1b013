#include "app/core_logic/commun/conversion_reel.h"

#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace chariot {

namespace {

// A decimal text as w × 10^q, w an integer; false for a text that does not fit (more than 19
// digits, an exponent out of bounds) or is not decimal ("0x...").
bool decomposer(std::string_view texte, bool& negatif, std::uint64_t& w, int& q) {
  std::size_t i = 0;
  negatif = false;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  w = 0;
  q = 0;
  int chiffres = 0;
  bool point = false;
  for (; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (w == 0 && c == '0') {
        if (point) --q;  // a leading zero counts for nothing but its place
        continue;
      }
      if (++chiffres > 19) return false;
      w = w * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) --q;
    } else {
      break;
    }
  }
  if (i == texte.size()) return true;
  if (texte[i] != 'e' && texte[i] != 'E') return false;  // "0x..."
  ++i;
  bool exposantNegatif = false;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) exposantNegatif = texte[i++] == '-';
  int exposant = 0;
  for (; i < texte.size(); ++i) {
    if (exposant > 1000) return false;
    exposant = exposant * 10 + (texte[i] - '0');
  }
  q += exposantNegatif ? -exposant : exposant;
  return true;
}

// Clinger's fast path: when w and 10^|q| are both exact in T, one multiplication or division,
// correctly rounded by the processor, gives the nearest T to w × 10^q.
template <class T>
bool convertirVite(std::string_view texte, std::uint64_t wMax, int qMax, T& v) {
  bool negatif;
  std::uint64_t w;
  int q;
  if (!decomposer(texte, negatif, w, q) || w > wMax || q < -qMax || q > qMax) return false;
  T puissance = 1;
  for (int k = 0; k < (q < 0 ? -q : q); ++k) puissance *= 10;  // exact up to 10^qMax
  const auto x = static_cast<T>(w);
  v = q < 0 ? x / puissance : x * puissance;
  if (negatif) v = -v;
  return true;
}

// The "C" locale, whatever locale the program runs in: "." is the decimal point of every real it
// reads, in its files as on its console. Made once and never changed, like a constant.
locale_t localeC() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

float convertirReel(const char* texte) {
  float v = 0;
  if (convertirVite<float>(texte, std::uint64_t{1} << 24, 10, v)) return v;
  const locale_t c = localeC();
  return c != locale_t{} ? ::strtof_l(texte, nullptr, c) : std::strtof(texte, nullptr);
}

double convertirDouble(const char* texte) {
  double v = 0;
  if (convertirVite<double>(texte, std::uint64_t{1} << 53, 22, v)) return v;
  const locale_t c = localeC();
  return c != locale_t{} ? ::strtod_l(texte, nullptr, c) : std::strtod(texte, nullptr);
}

}  // namespace chariot
