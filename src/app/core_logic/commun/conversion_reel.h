// The value of a real's decimal text, as C's strtof and strtod give it.
//
// The reader gathers the text of a real (lecteur.h): an optional sign, digits with an optional
// point, an optional exponent, or "0x" and hexadecimal digits. Every weight, volume, price and
// amount typed or loaded goes through here, so the common short decimal texts take a fast path.
#pragma once

namespace chariot {

// The nearest float (convertirReel) or double (convertirDouble) to the text, a tie to the even
// one; infinite above the largest value, 0 or a subnormal below the smallest: exactly strtof's and
// strtod's result on the same text, which ends with a NUL byte.
[[nodiscard]] float convertirReel(const char* texte);
double convertirDouble(const char* texte);

}  // namespace chariot
