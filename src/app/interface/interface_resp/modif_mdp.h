// The password change of the manager menu (choice 11).
#pragma once

#include <cstdint>

#include "app/core_logic/commun/console.h"

namespace chariot {

// Asks for confirmation (0 yes, 1 no), the new password twice (hidden on a terminal) and the new
// shift, then saves them when the two entries agree. Returns 0 when the password file was
// rewritten, -1 otherwise (left, too long, entries different, file not writable).
std::int32_t affichModifMDP(Console& c);

}  // namespace chariot
