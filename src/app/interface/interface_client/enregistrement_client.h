// What the client session reads again and writes of the client file, so that it changes nothing
// there but its own client's kitty, whatever other sessions saved meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/core_logic/client/journal_cagnotte.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/tables.h"
#include "app/interface/interface_client/caisse.h"

namespace chariot {

class Console;

// Before checkout: reads the client file again (silently, under the data lock) and puts into row
// `ligne` of the session's table the client's card state and kitty as the first row of
// `numClient` holds them now, the kitty with the session's operations applied again. A file that
// cannot be read whole, or holds no row of the client, leaves the session's own values; so does a
// kitty that would not be a finite number (the card state is still taken from the file).
void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne,
                             std::int32_t numClient, const JournalCagnotte& journal);

// When the client's kitty is saved.
enum class MomentSauvegarde {
  ALaCaisse,     // checkout's deduction, with the cart's kitty operations
  FinDeSession,  // the cart's kitty operations alone, unless checkout's deduction settled the file
};

// The client's kitty saved to the client file, each time as one save (DossierDonnees::sauvegarder):
// the file read again and written back with only the first row of the client changed, its kitty
// set by cagnotteAEnregistrer; every other row and column stays as the file holds it now. Not
// written, besides what the save itself refuses: a file that no longer holds the client (a red
// message at the end of the session; at checkout the deduction tells it), a deduction the file's
// kitty no longer covers, a kitty that would not be finite (a red message; at the end of the
// session the file is written as it stands).
class EnregistrementCagnotte final : public EnregistreurDeduction {
 public:
  EnregistrementCagnotte(Console& c, DossierDonnees& dossier, std::int32_t numClient, const JournalCagnotte& journal);

  // Checkout's deduction of `montant`, saved with the cart's kitty operations. From here to the end
  // of enregistrerFinDeSession, what the deduction tells and the end's save included, is one save
  // unit: a signal meanwhile waits until all of it is done and told.
  Bilan enregistrer(float montant) override;
  // The end of the session, once checkout came to `caisse`: the cart's kitty operations, none of
  // them when the cart is not paid (NonPayee). Nothing when checkout's deduction settled the file
  // (saved, the client gone, or a file this session cannot save); tried again when the deduction
  // could not be saved for a cause that may be gone.
  void enregistrerFinDeSession(IssueCaisse caisse);

 private:
  Bilan sauvegarder(MomentSauvegarde moment, IssueCaisse caisse, float deduction);
  // The client's row of the file read again, `t`, given the session's kitty: what the save
  // comes to goes into `bilan`; false when the file is not to be written.
  bool fusionner(TableClients& t, MomentSauvegarde moment, IssueCaisse caisse, float deduction, Bilan& bilan);

  Console& c_;
  DossierDonnees& dossier_;
  std::int32_t numClient_;
  const JournalCagnotte& journal_;
  bool regle_ = false;     // checkout's deduction settled the file: the end of the session writes nothing
  UniteSauvegarde unite_;  // from checkout's deduction to the end of the session
};

}  // namespace chariot
