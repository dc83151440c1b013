// chariot: the shop's console program. One run opens one interface, once.
#include <signal.h>

#include <cstdlib>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/couleurs.h"
#include "main/programme.h"

int main() {
  // A closed screen is a failed write, handled where it happens, and not a signal that kills.
  ::signal(SIGPIPE, SIG_IGN);
  chariot::Console c(0, 1, 2, chariot::couleursRefusees(std::getenv("NO_COLOR")));
  return chariot::statutDeSortie(chariot::executerProgramme(c));
}
