// The Caesar shift of the manager password.
//
// Only the unaccented letters move, each within its own alphabet; every other byte (digits,
// punctuation, the bytes of accented letters) stays. The sum is taken in 64 bits, so every 32-bit
// shift is defined; where the 32-bit sum does not overflow the result is the same. The remainder
// takes the sign of the dividend: a negative shift (possible only in a hand-written password file)
// can move a letter before 'a' or 'A', and the login and the save agree on it.
#pragma once

#include <cstdint>
#include <string>

namespace chariot {

// Shifts the letters of `texte` in place, up to its first NUL byte (as a C string ends there).
void chiffrementCesar(std::string& texte, std::int32_t decalage);

// The same computation, the shift also going forward: the login shifts the typed word with it and
// compares with the stored one, the password is never shifted back.
void dechiffrerCesar(std::string& texte, std::int32_t decalage);

}  // namespace chariot
