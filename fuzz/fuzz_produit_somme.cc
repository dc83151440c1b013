// Fuzz target: a × b + c rounded once (produit_somme.h) on any floats and doubles, against the C
// maths library's fmaf and fma.
//
// The input is read as triples of doubles (24 bytes each) and triples of floats (12 bytes each,
// from the start again). Each result must have the bits of the library's; any NaN answers a NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/core_logic/commun/produit_somme.h"

namespace {

using namespace chariot;

template <class T>
void verifier(T a, T b, T c, T attendu, T obtenu) {
  if (std::isnan(attendu) && std::isnan(obtenu)) return;
  if (std::memcmp(&attendu, &obtenu, sizeof attendu) == 0) return;
  std::fprintf(stderr, "%a * %a + %a: fma %a, here %a\n", static_cast<double>(a), static_cast<double>(b),
               static_cast<double>(c), static_cast<double>(attendu), static_cast<double>(obtenu));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  for (std::size_t i = 0; i + 3 * sizeof(double) <= taille; i += 3 * sizeof(double)) {
    double v[3];
    std::memcpy(v, donnees + i, sizeof v);
    verifier(v[0], v[1], v[2], std::fma(v[0], v[1], v[2]), produitSommeDouble(v[0], v[1], v[2]));
  }
  for (std::size_t i = 0; i + 3 * sizeof(float) <= taille; i += 3 * sizeof(float)) {
    float v[3];
    std::memcpy(v, donnees + i, sizeof v);
    verifier(v[0], v[1], v[2], std::fmaf(v[0], v[1], v[2]), produitSommeReel(v[0], v[1], v[2]));
  }
  return 0;
}
