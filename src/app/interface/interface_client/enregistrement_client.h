// What the client session reads again and writes of the client file, so that it changes nothing
// there but its own client's kitty, whatever other sessions saved meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/core_logic/client/journal_cagnotte.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

// Before checkout: reads the client file again (silently, under the data lock) and puts into row
// `ligne` of the session's table the client's card state and kitty as the first row of
// `numClient` holds them now, the kitty with the session's operations applied again. A file that
// cannot be read whole, or holds no row of the client, leaves the session's own values; so does a
// kitty that would not be a finite number (the card state is still taken from the file).
void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne, std::int32_t numClient,
                             const JournalCagnotte& journal);

// The save at the end of the session, as one save unit: under the data lock, reads the client file again and writes
// it back with only the first row of `numClient` changed, its kitty set by cagnotteAEnregistrer;
// every other row and column stays as the file holds it now. A red message on standard error
// tells each case where the session's operations are not all saved. Not written at all: a file
// not read whole at the start (`lectureDepart`), or not now, or that no longer holds the client,
// or whose lock the system refuses.
void enregistrerCagnotteClient(Console& c, DossierDonnees& dossier, std::int32_t numClient, Lecture lectureDepart,
                               const JournalCagnotte& journal, bool paye, const DeductionCaisse& deduction);

}  // namespace chariot
