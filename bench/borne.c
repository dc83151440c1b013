/* The floor of a session's cost: writing its output and nothing else.
 *
 *   borne <FILE
 *
 * Copies its standard input (the bytes a session prints, kept from a run of chariot) to standard
 * output through one buffer of 64 KiB, the size of chariot's console buffer: every byte goes once
 * through the program's memory and out in the same writes. No answer read, no number formatted,
 * no table touched: what is left is what no program printing these bytes can skip. */
#define _GNU_SOURCE
#include <unistd.h>

#define PIECE 65536

int main(void) {
  static char tampon[PIECE];
  for (;;) {
    ssize_t n = read(0, tampon, PIECE);
    if (n < 0) return 2;
    if (n == 0) return 0;
    for (ssize_t fait = 0; fait < n;) {
      ssize_t k = write(1, tampon + fait, (size_t)(n - fait));
      if (k <= 0) return 1;
      fait += k;
    }
  }
}
