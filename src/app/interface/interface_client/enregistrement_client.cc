#include "app/interface/interface_client/enregistrement_client.h"

#include <cmath>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne,
                             std::int32_t numClient, const JournalCagnotte& journal) {
  TableClients maintenant;
  bool lu = false;
  dossier.sousVerrou([&](const LectureDossier& l) { lu = relireClients(c, l, maintenant); });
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
  // A kitty spent meanwhile refuses the deduction alone, and a save that failed may go through
  // later: the cart's operations are then still the end's to save.
  regle_ = bilan.issue != IssueCaisse::CagnotteInsuffisante && bilan.issue != IssueCaisse::NonEnregistree;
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
  Bilan bilan{IssueCaisse::Deduite, 0};
  SauvegardeClients fichier([&](Console&, TableClients& t) { return fusionner(t, moment, caisse, deduction, bilan); });
  dossier_.sauvegarder({&fichier});
  switch (fichier.devenir()) {
    case DevenirFichier::Enregistre:
    case DevenirFichier::Decline:
      return bilan;
    case DevenirFichier::Interdit:
      return {IssueCaisse::Impossible, 0};
    case DevenirFichier::NonEnregistre:
      return {IssueCaisse::NonEnregistree, 0};
  }
  return {IssueCaisse::NonEnregistree, 0};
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
    bilan = {IssueCaisse::ClientIntrouvable, 0};
    return false;
  }
  float& dansLeFichier = t.cagnotte[indice(i)];
  const CagnotteAEnregistrer r =
      cagnotteAEnregistrer(dansLeFichier, journal_, caisse != IssueCaisse::NonPayee, deduction);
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
        bilan = {IssueCaisse::Impossible, 0};
        return false;
      }
      break;
    case DevenirCagnotte::DeductionRefusee:
      bilan = {IssueCaisse::CagnotteInsuffisante, journal_.rejouer(dansLeFichier)};
      return false;
  }
  dansLeFichier = r.cagnotte;
  bilan = {IssueCaisse::Deduite, r.cagnotte};
  return true;
}

}  // namespace chariot
