// The manager session, run once the password has been accepted.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

class Console;

// Loads the article then the client table, runs the menu until choice 12, then writes back every
// table whose file was read whole and says goodbye.
void global_resp(Console& c, DossierDonnees& dossier);

}  // namespace chariot
