// What both sessions do the same way: open with the same greeting, load the same two tables.
#pragma once

#include <functional>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

class Console;

// The greeting box and the top of the menu frame, with its question: how both menus begin.
void affiche_bonjour(Console& c);

// Loads the article file, then the client file, into the session's tables, as the session's
// start-up load (DossierDonnees::chargerAuDemarrage): a file that cannot be opened leaves its table
// empty, and one not read whole is never written back by this run; a lock that cannot be had is
// told first, and nothing of this run is written.
// `aussi` runs in the same hold, after both loads.
void chargerTables(Console& c, DossierDonnees& dossier, TableArticles& a, TableClients& cl,
                   const std::function<void(const LectureDossier&)>& aussi = {});

}  // namespace chariot
