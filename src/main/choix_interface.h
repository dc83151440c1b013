// The first question of every run: which interface to open.
#pragma once

#include <cstdint>

namespace chariot {

class Console;

// Asks until the answer is 1 (manager) or 2 (client), and returns it. What follows the number on
// its line stays in the input for the next question.
[[nodiscard]] std::int32_t choixInterface(Console& c);

}  // namespace chariot
