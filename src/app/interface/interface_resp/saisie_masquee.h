// Reading a password without showing it.
//
// When standard input is a terminal, its echo is turned off for the time of the read, so the
// password typed stays off the screen; the line end that Enter types is still echoed, so the screen
// goes on on a new line as after any other answer. The terminal's settings are put back on every
// way out: the word read, the end of input (FinDeSaisie), and an interruption signal (Ctrl-C,
// SIGTERM...), whose handler puts them back before the signal ends the program as it would have;
// a SIGHUP or SIGTERM that the manager session notes (fin_exterieure.h) ends the read instead, and
// the settings go back as the entry is left.
// A stop (Ctrl-Z) puts them back too while the program is stopped; once it is continued in the
// foreground, the entry is hidden again. Only the foreground group sets the terminal: a stopped
// job that is killed (`kill %1`: SIGTERM, then SIGCONT) ends at once and leaves the shell's
// settings as they are. The terminal drops the line typed before Ctrl-Z, as for
// any program, so the whole word is typed again after it. A signal the program was started with
// ignored stays ignored here too: the entry then goes on through it. When standard input is not a
// terminal nothing changes at all.
#pragma once

#include <cstddef>
#include <string>

namespace chariot {

class Console;

// Reads one word from the console (as Console::lireMot), hidden when typed on a terminal. Of the
// word, only its first `garder` bytes are kept, then up to its first NUL byte, as a C string holds
// it.
void lireMotMasque(Console& c, std::string& mot, std::size_t garder);

}  // namespace chariot
