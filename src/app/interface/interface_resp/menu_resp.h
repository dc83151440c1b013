// The manager menu: its screen and the reading of a choice.
#pragma once

#include <cstdint>

namespace chariot {

class Console;

// Prints the manager menu screen.
void affiche_resp(Console& c);

// Shows the menu and reads a choice until it lies in 0..12. A refused entry has the rest of its
// line dropped, then the menu comes again with the invalid-choice message. What follows
// an accepted choice on its line stays for the dialogue chosen.
void menu_resp(Console& c, std::int32_t& choix);

}  // namespace chariot
