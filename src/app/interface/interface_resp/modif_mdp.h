// The password change of the manager menu (choice 11).
#pragma once

#include <cstdint>

#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

class Console;

// Results of affichModifMDP.
inline constexpr std::int32_t MODIF_MDP_FAITE = 0;
inline constexpr std::int32_t MODIF_MDP_ABANDONNEE = -1;

// Asks for confirmation (0 yes, 1 no), the new password twice (hidden on a terminal) and the new
// shift, then saves them when the two entries agree. An entry empty up to its first NUL byte is
// asked again, as a missing word. Returns MODIF_MDP_FAITE when the password
// file was rewritten, MODIF_MDP_ABANDONNEE otherwise (left, too long, entries different, file not
// writable).
std::int32_t affichModifMDP(Console& c, DossierDonnees& dossier);

}  // namespace chariot
