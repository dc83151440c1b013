// Fuzz target: the "%.2f" writer on any float and any double, against the C library's snprintf.
//
// The input is read as doubles (eight bytes each) and as floats (four bytes each, from the start
// again): NaNs, infinities, subnormals and every exponent come up. Each value must be written with
// exactly the bytes of snprintf's "%.2f", but "0.00" where snprintf writes "-0.00"; and a row
// holding it, written in one pass as the screen's rows are, into exactly the room its format
// promises, must read as snprintf writes the same row.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/core_logic/commun/format.h"

namespace {

using namespace chariot;

void verifier(double v) {
  char attendu[TAILLE_MAX_REEL];
  const int n = std::snprintf(attendu, sizeof attendu, "%.2f", v);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof attendu) std::abort();
  std::string_view a(attendu, static_cast<std::size_t>(n));
  if (a == "-0.00") a = "0.00";
  char obtenu[TAILLE_MAX_REEL];
  const std::string_view o(obtenu, ecrireReel(obtenu, v));
  if (o != a) {
    std::fprintf(stderr, "%a: snprintf %.*s, writer %.*s\n", v, static_cast<int>(a.size()), a.data(),
                 static_cast<int>(o.size()), o.data());
    std::abort();
  }
}

// The row "%d\t %.2f\t %.2f\n" with n, v and -v, R being the type of the values (float or double).
template <class R>
void verifierLigne(std::int32_t n, R v) {
  static constexpr FormatDe<std::int32_t, R, R> f = "%d\t %.2f\t %.2f\n";
  const std::size_t taille = f.tailleMax(n, v, -v);
  const auto place = std::make_unique<char[]>(taille);  // a byte past it stops the sanitized run
  const char* fin = detail::ecrireFormat(place.get(), f.texte(), {Argument(n), Argument(v), Argument(-v)});
  const std::string_view obtenu(place.get(), static_cast<std::size_t>(fin - place.get()));
  char reels[2][TAILLE_MAX_REEL];
  for (int i = 0; i < 2; ++i) {
    std::snprintf(reels[i], TAILLE_MAX_REEL, "%.2f", static_cast<double>(i == 0 ? v : -v));
    if (std::strcmp(reels[i], "-0.00") == 0) std::strcpy(reels[i], "0.00");
  }
  char attendu[3 * TAILLE_MAX_REEL];
  const int k = std::snprintf(attendu, sizeof attendu, "%d\t %s\t %s\n", n, reels[0], reels[1]);
  if (obtenu.size() > taille || obtenu != std::string_view(attendu, static_cast<std::size_t>(k))) {
    std::fprintf(stderr, "%a: snprintf %s, one-pass row %.*s\n", static_cast<double>(v), attendu,
                 static_cast<int>(obtenu.size()), obtenu.data());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  for (std::size_t i = 0; i + sizeof(double) <= taille; i += sizeof(double)) {
    double d;
    std::memcpy(&d, donnees + i, sizeof d);
    verifier(d);
    verifierLigne(static_cast<std::int32_t>(i) * -7919, d);
  }
  for (std::size_t i = 0; i + sizeof(float) <= taille; i += sizeof(float)) {
    float f;
    std::memcpy(&f, donnees + i, sizeof f);
    verifier(static_cast<double>(f));
    std::int32_t n;
    std::memcpy(&n, donnees + i, sizeof n);
    verifierLigne(n, f);
  }
  return 0;
}
