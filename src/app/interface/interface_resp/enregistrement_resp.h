// The manager session's save: its changes applied again to the tables as the files hold them now.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// Saves both tables as one save (DossierDonnees::sauvegarder): each file is read again and the
// session's changes applied to it (rejouerArticles, rejouerClients) before it is written back;
// then "Sauvegarde des articles effectuée.\n" and "Sauvegarde des clients effectuée.\n", each only
// for a file written, whose journal is then emptied (what is left is still unsaved).
void enregistrerTablesResp(Console& c, DossierDonnees& dossier, JournalArticles& articles, JournalClients& clients);

}  // namespace chariot
