// The manager session's save: its changes applied again to the tables as the files hold them now.
#pragma once

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// Whether each table file was written.
struct TablesEcrites {
  bool articles = false;
  bool clients = false;
};

// Under one hold of the data lock, reads each table file again (silently), applies the session's changes to it
// (rejouerArticles, rejouerClients) and writes it back. A file not read whole at the start
// (`lectureArticles`, `lectureClients`) is not written (avertirNonReecrit), nor one that
// cannot be read whole now (a message of its own), nor any when the system refuses the lock (a
// message for each). Failures to write are told by the savers. The caller makes the save unit
// (SauvegardeEnCours) that holds this and its confirmations.
[[nodiscard]] TablesEcrites enregistrerTablesResp(Console& c, DossierDonnees& dossier, const JournalTable& articles,
                                                  const JournalTable& clients, Lecture lectureArticles,
                                                  Lecture lectureClients);

}  // namespace chariot
