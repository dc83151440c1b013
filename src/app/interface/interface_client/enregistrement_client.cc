#include "app/interface/interface_client/enregistrement_client.h"

#include <cmath>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

namespace {
// Whether the end of the session saves the cart's kitty credits, once checkout came to `issue`.
bool gardeLesCredits(IssueCaisse issue) {
  switch (issue) {
    case IssueCaisse::Payee:
    case IssueCaisse::Deduite:
      return true;
    case IssueCaisse::NonPayee:
      return false;
  }
  return false;
}

// Whether checkout's deduction, come to `issue`, settled the client file: the end of the session
// then writes nothing.
bool regleLeFichier(IssueDeduction issue) {
  switch (issue) {
    case IssueDeduction::Deduite:            // saved
    case IssueDeduction::ClientIntrouvable:  // the client is gone from the file
    case IssueDeduction::Impossible:         // this session cannot save the file
      return true;
    // The deduction alone is refused, or the save failed for a cause that may be gone: the cart's
    // credits are still the end's to save.
    case IssueDeduction::CagnotteInsuffisante:
    case IssueDeduction::NonEnregistree:
      return false;
  }
  return false;
}
}  // namespace

void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne,
                             std::int32_t numClient, const JournalCagnotte& journal) {
  TableClients maintenant;
  bool lu = false;
  dossier.sousVerrou([&](LectureDossier& l) { lu = relireClients(c, l, maintenant); });
  if (!lu) return;
  const std::int32_t i = trouver_index_client(numClient, maintenant.numClient, maintenant.nbClients);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  cl.etat[ligne] = maintenant.etat[k];
  const float cagnotte = journal.rejouer(maintenant.cagnotte[k]);
  if (std::isfinite(cagnotte)) cl.cagnotte[ligne] = cagnotte;
}

EnregistrementCagnotte::EnregistrementCagnotte(Console& c, DossierDonnees& dossier, std::int32_t numClient,
                                               const JournalCagnotte& journal)
    : c_(c), dossier_(dossier), numClient_(numClient), journal_(journal) {}

EnregistreurDeduction::Bilan EnregistrementCagnotte::enregistrer(float montant) {
  unite_ = dossier_.ouvrirUnite();
  const Bilan bilan = sauvegarder(MomentSauvegarde::ALaCaisse, IssueCaisse::Deduite, montant);
  regle_ = regleLeFichier(bilan.issue);
  return bilan;
}

void EnregistrementCagnotte::enregistrerFinDeSession(IssueCaisse caisse) {
  // What became of it has been told by the save itself.
  if (!regle_) static_cast<void>(sauvegarder(MomentSauvegarde::FinDeSession, caisse, 0));
  // Checkout's save unit ends once everything is told.
  unite_.terminer();
}

EnregistreurDeduction::Bilan EnregistrementCagnotte::sauvegarder(MomentSauvegarde moment, IssueCaisse caisse,
                                                                 float deduction) {
  Bilan bilan{IssueDeduction::Deduite, 0};
  SauvegardeClients fichier([&](Console&, TableClients& t) { return fusionner(t, moment, caisse, deduction, bilan); });
  dossier_.sauvegarder({&fichier});
  switch (fichier.devenir()) {
    case DevenirFichier::Enregistre:
    case DevenirFichier::Decline:
      return bilan;
    case DevenirFichier::Interdit:
      return {IssueDeduction::Impossible, 0};
    case DevenirFichier::NonEnregistre:
      return {IssueDeduction::NonEnregistree, 0};
  }
  return {IssueDeduction::NonEnregistree, 0};
}

bool EnregistrementCagnotte::fusionner(TableClients& t, MomentSauvegarde moment, IssueCaisse caisse, float deduction,
                                       Bilan& bilan) {
  const std::int32_t i = trouver_index_client(numClient_, t.numClient, t.nbClients);
  if (i < 0) {
    if (moment == MomentSauvegarde::FinDeSession) {
      c_.alerter(
          "ERREUR : Le client %d n'est plus dans le fichier %s : sa cagnotte n'est pas enregistrée et le fichier "
          "n'est pas réécrit.",
          numClient_, cheminFichier(FichierDonnees::Clients));
    }
    bilan = {IssueDeduction::ClientIntrouvable, 0};
    return false;
  }
  float& dansLeFichier = t.cagnotte[indice(i)];
  const CagnotteAEnregistrer r = cagnotteAEnregistrer(dansLeFichier, journal_, gardeLesCredits(caisse), deduction);
  switch (r.devenir) {
    case DevenirCagnotte::Appliquee:
    case DevenirCagnotte::RienApplique:
      break;
    case DevenirCagnotte::NonFinie:
      c_.alerter(
          "ERREUR : La cagnotte du client %d a changé pendant la session et ne serait plus un nombre fini : les "
          "opérations de cagnotte de cette session ne sont pas enregistrées.",
          numClient_);
      // At checkout the deduction is not made and nothing is written; at the end the file is
      // written as it stands.
      if (moment == MomentSauvegarde::ALaCaisse) {
        bilan = {IssueDeduction::Impossible, 0};
        return false;
      }
      break;
    case DevenirCagnotte::DeductionRefusee:
      bilan = {IssueDeduction::CagnotteInsuffisante, journal_.rejouer(dansLeFichier)};
      return false;
  }
  dansLeFichier = r.cagnotte;
  bilan = {IssueDeduction::Deduite, r.cagnotte};
  return true;
}

}  // namespace chariot
