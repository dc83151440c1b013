// Fuzz target: the console reader on any bytes, driven by a script taken from the input itself.
//
// The first byte chooses, two bits per read, the reads to make in turn (integer, real, double,
// word), and a refused read drops the rest of its line as the dialogues do. Every turn must use up
// at least one byte or reach the end, so the whole input is read in at most one turn per byte; the
// values read must be what they claim (finite reals, a word without white space or empty).
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core_logic/commun/console.h"

namespace {

using namespace chariot;

void verifier(bool condition) {
  if (!condition) std::abort();
}

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::uint8_t script = donnees[0];
  const int fd = memfd_create("entree", MFD_CLOEXEC);
  verifier(fd >= 0);
  verifier(write(fd, donnees + 1, taille - 1) == static_cast<ssize_t>(taille - 1));
  verifier(lseek(fd, 0, SEEK_SET) == 0);

  Console c(fd, -1, -1);
  std::size_t tours = 0;
  try {
    for (;; ++tours) {
      verifier(tours <= taille);
      bool lu = false;
      switch ((script >> (2 * (tours % 4))) & 3) {
        case 0: {
          std::int32_t v = 0;
          lu = c.lireEntier(v);
          break;
        }
        case 1: {
          float v = 0;
          lu = c.lireReel(v);
          if (lu) verifier(std::isfinite(v));
          break;
        }
        case 2: {
          double v = 0;
          lu = c.lireDouble(v);
          if (lu) verifier(std::isfinite(v));
          break;
        }
        default: {
          std::string mot;
          c.lireMot(mot, 21);
          verifier(!mot.empty() && mot.size() <= 21);
          for (char ch : mot) verifier(!blanc(ch));
          lu = true;
          break;
        }
      }
      if (!lu) c.ignorerLigne();
    }
  } catch (const FinDeSaisie&) {
  }
  close(fd);
  return 0;
}
