// The client session: from the loading of the tables to the saving of the kitties.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

class Console;

// Loads the article and client files, runs the set-up dialogue, then the menu until the client
// chooses 9: checkout, the saving of the client file (never the article file) and the goodbye.
void global_client(Console& c, DossierDonnees& dossier);

}  // namespace chariot
