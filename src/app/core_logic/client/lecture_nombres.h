// The client interface's readers: one number of 0 or more, asked again until it comes, and its
// yes/no answers.
#pragma once

#include <cstdint>

namespace chariot {

class Console;

// Reads an integer of 0 or more into `v`. A refused answer (not a number, below 0, too large for
// 32 bits) gets the red retry message on standard error, then the rest of its line is dropped and
// the answer is read again. After a good value the rest of the line is dropped too.
void verifInt(Console& c, std::int32_t& v);

// Reads a real of 0 or more into `v`. A refused answer (not a finite single-precision number, or
// below 0) has the rest of its line dropped first, then gets the red retry message, and is read
// again. After a good value nothing is dropped: the rest of the line stays for the next read.
void verifFloat(Console& c, float& v);

// The client's answer to a yes/no question: 1 for yes, 0 for no (the manager's lireOuiNon takes
// them the other way round). Anything else has its line dropped, then gets the red retry message,
// and is read again; after 0 or 1 the rest of the line stays for the next read.
inline constexpr std::int32_t CLIENT_OUI = 1;
inline constexpr std::int32_t CLIENT_NON = 0;
[[nodiscard]] std::int32_t lireOuiNonClient(Console& c);

}  // namespace chariot
