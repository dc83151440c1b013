// The changes of manager sessions ended from outside: kept by the session that ends, offered at
// the next login (the recovery files: fichier_reprise.h).
#pragma once

#include <cstddef>
#include <vector>

#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// A recovery file found at login, read whole: its name and how many changes it holds.
struct RepriseTrouvee {
  NomReprise nom;
  std::size_t changements = 0;
};

// In the hold of the start-up load: the recovery files that this account can read whole, oldest
// first. One that cannot be read whole, holds a value the tables could not hold, or that this
// account may not read is named on standard error and left as it is. When the lock could not be
// had, none is looked for: nothing of this run could remove them.
[[nodiscard]] std::vector<RepriseTrouvee> trouverReprises(Console& c, const LectureDossier& l);

// At login, the tables loaded: when recovery files were found, lists them (when each was made,
// how many changes it holds) and asks once whether to take them up. Yes: under one hold of the
// lock they are read again and removed, and their changes applied in time order to the tables
// through the journals, as the session's own (a change that no longer applies is named as at the
// save). No: they are removed. With none found, nothing is printed.
void proposerReprises(Console& c, DossierDonnees& dossier, const std::vector<RepriseTrouvee>& trouvees,
                      TableArticles& a, TableClients& cl, JournalArticles& articles, JournalClients& clients);

// The session ends from outside (`arret`): nothing more is written to its screen, and, when it has
// changes not saved, they are kept in a new recovery file, through the save path; standard error
// says where they went or that they could not be kept, with one write that never waits, unless the
// terminal hung up.
void garderChangements(Console& c, DossierDonnees& dossier, const JournalArticles& articles,
                       const JournalClients& clients, const ArretExterieur& arret);

}  // namespace chariot
