// Fuzz target: the "%.2f" writer on any float and any double, against the C library's snprintf.
//
// The input is read as doubles (eight bytes each) and as floats (four bytes each, from the start
// again): NaNs, infinities, subnormals and every exponent come up. Each value must be written with
// exactly the bytes of snprintf's "%.2f", but "0.00" where snprintf writes "-0.00".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  for (std::size_t i = 0; i + sizeof(double) <= taille; i += sizeof(double)) {
    double d;
    std::memcpy(&d, donnees + i, sizeof d);
    verifier(d);
  }
  for (std::size_t i = 0; i + sizeof(float) <= taille; i += sizeof(float)) {
    float f;
    std::memcpy(&f, donnees + i, sizeof f);
    verifier(static_cast<double>(f));
  }
  return 0;
}
