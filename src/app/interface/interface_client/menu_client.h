// The client menu: its screen and the reading of a choice.
#pragma once

#include <cstdint>

namespace chariot {

class Console;

// Prints the menu screen, greeting box included.
void affiche_client(Console& c);

// Shows the menu screen and the prompt, then reads until the choice is 0 to 6 or 9; a refused answer
// has the rest of its line dropped, then the red retry message (the screen is not shown again).
// What follows an accepted choice on its line stays for the next question.
void menu_client(Console& c, std::int32_t& choix);

}  // namespace chariot
