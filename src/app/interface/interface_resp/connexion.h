// The manager login: one attempt at the password of the password file.
#pragma once

#include <cstdint>

#include "app/core_logic/responsable/fichier_mdp.h"

namespace chariot {

class Console;

// Asks for the password once (hidden on a terminal) and prints the verdict. Returns MDP_CORRECT
// (0) when it is right, MDP_FICHIER_ILLISIBLE (-1) when the password file cannot be used,
// MDP_INCORRECT (-2) when it is wrong (fichier_mdp.h); a file that is there but could not be
// opened or read for a system reason is named first, with that reason, on standard error
// (avertirFichierNonOuvert). The rest of the line after
// the word stays in the input. The password file is read from `dossier` once the answer is typed.
std::int32_t affichageConnexion(Console& c, DossierDonnees& dossier);

}  // namespace chariot
