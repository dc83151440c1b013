#include "app/core_logic/commun/format.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace chariot {

namespace detail {
void formatInvalide(const char*) {}
}  // namespace detail

namespace {
// Writes the value q/100 (q counted in hundredths) as "<integer part>.<two digits>".
std::size_t ecrireCentiemes(char* tampon, std::uint64_t q) {
  auto [fin, erreur] = std::to_chars(tampon, tampon + 24, q / 100);
  (void)erreur;  // 20 digits at most
  unsigned centiemes = static_cast<unsigned>(q % 100);
  fin[0] = '.';
  fin[1] = static_cast<char>('0' + centiemes / 10);
  fin[2] = static_cast<char>('0' + centiemes % 10);
  return static_cast<std::size_t>(fin + 3 - tampon);
}
}  // namespace

std::size_t ecrireReel(char* tampon, double v) {
  // Every amount, weight and volume the program prints is far below 2^53: v is then m * 2^e with an
  // integer m of at most 53 bits, so 100 * v = (100 * m) / 2^-e is worked out exactly in 64 bits and
  // rounded to the nearest hundredth, a tie going to the even one, just as printf rounds. Larger or
  // odd values go the general way.
  std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  bool negatif = (bits >> 63) != 0;
  int champExposant = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantisse = bits & ((std::uint64_t{1} << 52) - 1);
  if (champExposant != 0x7ff) {
    int exposant = champExposant == 0 ? -1074 : champExposant - 1075;
    if (champExposant != 0) mantisse |= std::uint64_t{1} << 52;
    std::uint64_t cent = mantisse * 100;  // below 2^60
    std::uint64_t q = 0;
    bool exact = true;
    if (exposant >= 0) {
      if (exposant <= 3)
        q = cent << exposant;  // below 2^63
      else
        exact = false;
    } else if (exposant > -61) {
      int k = -exposant;
      std::uint64_t reste = cent & ((std::uint64_t{1} << k) - 1);
      std::uint64_t moitie = std::uint64_t{1} << (k - 1);
      q = cent >> k;
      if (reste > moitie || (reste == moitie && (q & 1) != 0)) ++q;
    }  // else below 2^60 / 2^61 hundredths: less than half of one, so 0
    if (exact) {
      // Nothing left to show of a tiny negative value: "0.00", not "-0.00".
      if (negatif && q != 0) {
        tampon[0] = '-';
        return 1 + ecrireCentiemes(tampon + 1, q);
      }
      return ecrireCentiemes(tampon, q);
    }
  }
  // The C library's own printf, rather than std::to_chars: that one needs the maths library, which
  // the program would load at every start for the sake of these rare values.
  std::size_t n = static_cast<std::size_t>(std::snprintf(tampon, TAILLE_MAX_REEL, "%.2f", v));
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
