// How a load of a table file went, and what the table loaders return.
#pragma once

#include <cstdint>

namespace chariot {

// What a table loader returns instead of a count when its file cannot be opened (compteCharge,
// chargement.h, makes it an empty table).
inline constexpr std::int32_t FICHIER_NON_OUVERT = -1;

// Whether a table's file may be written back at the end of the session. A file that was not read
// whole keeps the rows the session could not read: writing back only the others would lose them.
enum class Lecture {
  Entiere,     // read to its end, or absent: the session writes it back
  Incomplete,  // stopped early or could not be read: the file is left as it was
};

// Whether a load tells what it finds wrong with its file. A file read again during the session
// (to merge a save with what other sessions saved meanwhile) is read silently: its problems were
// told at the start, and the session tells in its own words what it does about new ones.
enum class Avis {
  Donner,
  Taire,
};

}  // namespace chariot
