// What the client session reads again and writes of the client file, so that it changes nothing
// there but its own client's kitty, whatever other sessions saved meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/core_logic/client/journal_cagnotte.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/fichiers.h"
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

// The client's kitty saved to the client file: at checkout with the deduction, or at the end of
// the session with the cart's operations alone. Each save is one save unit: under the data lock,
// the file is read again and written back with only the first row of the client changed, its
// kitty set by cagnotteAEnregistrer; every other row and column stays as the file holds it now.
// Not written at all, with a red message on standard error: a file not read whole at the start
// (`lectureDepart`) or now, one whose lock the system refuses, one that no longer holds the client
// (at the end of the session; at checkout the deduction tells it), a kitty that would not be
// finite (at checkout).
class EnregistrementCagnotte final : public EnregistreurDeduction {
 public:
  EnregistrementCagnotte(Console& c, DossierDonnees& dossier, std::int32_t numClient, Lecture lectureDepart,
                         const JournalCagnotte& journal);

  // Checkout's deduction of `montant`, saved with the cart's operations. From here to the end of
  // enregistrerFinDeSession, what the deduction tells and the end's save included, is one save
  // unit: a signal meanwhile waits until all of it is done and told.
  Bilan enregistrer(float montant) override;
  // The end of the session: the cart's operations, none when the cart is not `paye`. Nothing when
  // checkout's deduction already settled the file (saved, client gone, or the file not savable).
  void enregistrerFinDeSession(bool paye);

 private:
  Bilan sauvegarder(bool aLaCaisse, bool paye, float deduction);
  Bilan sousVerrou(const VerrouTenu& v, bool aLaCaisse, bool paye, float deduction);

  Console& c_;
  DossierDonnees& dossier_;
  std::int32_t numClient_;
  Lecture lectureDepart_;
  const JournalCagnotte& journal_;
  bool regle_ = false;  // checkout's deduction settled the file: the end of the session writes nothing
  std::optional<SauvegardeEnCours> unite_;  // from checkout's deduction to the end of the session
};

}  // namespace chariot
