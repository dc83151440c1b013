#include "app/core_logic/commun/format.h"

#include <array>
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
// "00" to "99", the two digits of every number below 100: a number is written two digits at a time.
constexpr std::array<char, 200> PAIRES = [] {
  std::array<char, 200> p{};
  for (std::size_t n = 0; n < 100; ++n) {
    p[2 * n] = static_cast<char>('0' + n / 10);
    p[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return p;
}();

void ecrirePaire(char* tampon, std::uint64_t n) { std::memcpy(tampon, &PAIRES[2 * n], 2); }

// Writes the value q/100 (q counted in hundredths, below 2^63) as "<integer part>.<two digits>",
// two digits at a time. The amounts, weights and volumes of a recap have one to four integer
// digits: each of these lengths is written out on its own, without a loop; longer ones are written
// from the last digit back.
std::size_t ecrireCentiemes(char* tampon, std::uint64_t q) {
  const std::uint64_t centiemes = q % 100;
  std::uint64_t entier = q / 100;
  if (entier < 10) {
    tampon[0] = static_cast<char>('0' + entier);
    tampon[1] = '.';
    ecrirePaire(tampon + 2, centiemes);
    return 4;
  }
  if (entier < 100) {
    ecrirePaire(tampon, entier);
    tampon[2] = '.';
    ecrirePaire(tampon + 3, centiemes);
    return 5;
  }
  if (entier < 1000) {
    tampon[0] = static_cast<char>('0' + entier / 100);
    ecrirePaire(tampon + 1, entier % 100);
    tampon[3] = '.';
    ecrirePaire(tampon + 4, centiemes);
    return 6;
  }
  if (entier < 10000) {
    ecrirePaire(tampon, entier / 100);
    ecrirePaire(tampon + 2, entier % 100);
    tampon[4] = '.';
    ecrirePaire(tampon + 5, centiemes);
    return 7;
  }
  std::size_t chiffres = 1;
  for (std::uint64_t puissance = 10; chiffres < 19 && entier >= puissance; puissance *= 10) ++chiffres;
  char* p = tampon + chiffres;
  p[0] = '.';
  ecrirePaire(p + 1, centiemes);
  for (; entier >= 100; entier /= 100) {
    p -= 2;
    ecrirePaire(p, entier % 100);
  }
  if (entier >= 10) {
    ecrirePaire(p - 2, entier);
  } else {
    p[-1] = static_cast<char>('0' + entier);
  }
  return chiffres + 3;
}

// The values past the exact path (infinities, NaNs, 2^56 and more). The C library's own printf,
// rather than std::to_chars: that one needs the maths library, which the program would load at
// every start for the sake of these rare values. Kept out of ecrireReel, whose every call would
// otherwise pay the stack guard of this buffer.
[[gnu::noinline]] std::size_t ecrireReelParPrintf(char* tampon, double v) {
  // Written aside first: snprintf ends its text with a zero byte, one more than the room promised.
  char texte[TAILLE_MAX_REEL + 1];
  const auto n = static_cast<std::size_t>(std::snprintf(texte, sizeof texte, "%.2f", v));
  // "-0.00" loses its sign.
  const std::size_t debut = n == 5 && std::memcmp(texte, "-0.00", 5) == 0 ? 1 : 0;
  std::memcpy(tampon, texte + debut, n - debut);
  return n - debut;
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
  return ecrireReelParPrintf(tampon, v);
}

std::size_t ecrireEntier(char* tampon, std::int32_t v) {
  auto [fin, erreur] = std::to_chars(tampon, tampon + 11, v);
  (void)erreur;
  return static_cast<std::size_t>(fin - tampon);
}

namespace detail {
char* ecrireFormat(char* p, std::string_view format, std::initializer_list<Argument> args) {
  const Argument* a = args.begin();
  const char* f = format.data();
  const char* const fin = f + format.size();
  // The bytes between two conversions are a few blanks and tabs in a row of the recap: copied one
  // by one on the way to the next '%', rather than looked for first and copied as a piece.
  while (f != fin) {
    if (*f != '%') {
      *p++ = *f++;
      continue;
    }
    const char c = f[1];
    f += 2;
    if (c == '%') {
      *p++ = '%';
    } else if (c == 'd') {
      p += ecrireEntier(p, (a++)->entier);
    } else if (c == 's') {
      std::memcpy(p, a->texte.data(), a->texte.size());
      p += (a++)->texte.size();
    } else {  // ".2f", the only other conversion a checked format can hold
      p += ecrireReel(p, (a++)->reel);
      f += 2;
    }
  }
  return p;
}
}  // namespace detail

}  // namespace chariot
