// The manager session, run once the password has been accepted.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"

namespace chariot {

class Console;

// Loads the article then the client table, offers the changes kept by interrupted sessions
// (reprise.h), runs the menu until choice 12, then writes back every table whose file was read
// whole and says goodbye. Ended from outside (a SIGHUP, a SIGTERM, its terminal hung up), it keeps
// its unsaved changes in a recovery file and throws ArretExterieur on.
void global_resp(Console& c, DossierDonnees& dossier);

}  // namespace chariot
