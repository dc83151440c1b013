// One whole run of the program: the interface choice, that interface once, and why it stopped.
#pragma once

#include "app/core_logic/commun/disque.h"

namespace chariot {

class Console;

// How a run ended.
enum class FinProgramme {
  Normale,         // the session ran to its end, or the login was refused
  FinDeSaisie,     // standard input ended first: no table file written
  EcranFerme,      // standard output could no longer be written: no table file written, unless the
                   // quit choice had already saved them
  ErreurImprevue,  // any other failure (out of memory, say): no table file written
  ArretExterieur,  // a manager session ended from outside (a SIGHUP, a SIGTERM, its terminal hung
                   // up): no table file written, its unsaved changes kept in a recovery file
};

// Runs the program on the console given, its data files on `disque`: asks for the interface and
// runs it once. A run that stops early tells why on standard error, after what standard output
// still holds if it can.
FinProgramme executerProgramme(Console& c, Disque& disque = disqueReel());

// The exit status of a run that ended so: 0 for a normal end, 1 otherwise. A run ended by a signal
// (ArretExterieur) first ends as that signal would have ended it, and only a hung-up terminal
// comes back with 1.
[[nodiscard]] int statutDeSortie(FinProgramme fin);

}  // namespace chariot
