// What both sessions do the same way: open with the same greeting, load the same two tables.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

class Console;

// The greeting box and the top of the menu frame, with its question: how both menus begin.
void affiche_bonjour(Console& c);

// Loads the article file, then the client file, into the session's tables, under one hold of the
// data lock. A file that cannot be opened leaves its table empty; `lectureArticles` and
// `lectureClients` tell whether each file may be written back at the end of the session. A lock the
// system refuses is told first: the tables are loaded, but nothing will be saved.
void chargerTables(Console& c, DossierDonnees& dossier, TableArticles& a, TableClients& cl, Lecture& lectureArticles,
                   Lecture& lectureClients);

// Reads a table file again, silently, for a save or a checkout that must see what other sessions
// saved meanwhile, in the folder `v` holds. A missing file reads as an empty table. False when the
// file could not be read whole (the table then holds the rows read).
[[nodiscard]] bool relireArticles(Console& c, const VerrouTenu& v, TableArticles& a);
[[nodiscard]] bool relireClients(Console& c, const VerrouTenu& v, TableClients& cl);

}  // namespace chariot
