#include "app/interface/interface_client/enregistrement_client.h"

#include <cmath>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/avis_fichiers.h"
#include "app/interface/commun/session.h"

namespace chariot {

namespace {
const char* const FICHIER_CLIENTS = cheminFichier(FichierDonnees::Clients);

// The save proper, in the folder `v` holds.
void enregistrer(Console& c, const VerrouTenu& v, std::int32_t numClient, const JournalCagnotte& journal, bool paye,
                 const DeductionCaisse& deduction) {
  if (v.etat() == EtatVerrou::Refuse) {
    avertirNonEnregistreSansVerrou(c, FICHIER_CLIENTS);
    return;
  }
  TableClients maintenant;
  if (!relireClients(c, v, maintenant)) {
    avertirRelectureIncomplete(c, FICHIER_CLIENTS);
    return;
  }
  const std::int32_t i = trouver_index_client(numClient, maintenant.numClient, maintenant.nbClients);
  if (i < 0) {
    c.alerter("ERREUR : Le client %d n'est plus dans le fichier %s : sa cagnotte n'est pas enregistrée et le fichier "
              "n'est pas réécrit.",
              numClient, FICHIER_CLIENTS);
    return;
  }
  float& cagnotte = maintenant.cagnotte[static_cast<std::size_t>(i)];
  DevenirCagnotte devenir = DevenirCagnotte::Appliquee;
  cagnotte = cagnotteAEnregistrer(cagnotte, journal, paye, deduction, devenir);
  switch (devenir) {
    case DevenirCagnotte::Appliquee:
      break;
    case DevenirCagnotte::NonFinie:
      c.alerter("ERREUR : La cagnotte du client %d a changé pendant la session et ne serait plus un nombre fini : les "
                "opérations de cagnotte de cette session ne sont pas enregistrées.",
                numClient);
      break;
    case DevenirCagnotte::DeductionRefusee:
      c.alerter("ERREUR : La cagnotte a été utilisée entre-temps par une autre session : les %.2f euros ne sont pas "
                "déduits.",
                deduction.montant);
      break;
    case DevenirCagnotte::PanierImpaye:
      c.alerter("ERREUR : La cagnotte a été utilisée entre-temps par une autre session : les %.2f euros ne sont pas "
                "déduits et le panier n'est pas payé. Payement non effectué.",
                deduction.montant);
      break;
  }
  sauvegarde_clients(c, v, maintenant.numClient, maintenant.cagnotte, maintenant.etat, maintenant.nbClients);
}
}  // namespace

void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne,
                             std::int32_t numClient, const JournalCagnotte& journal) {
  TableClients maintenant;
  bool lu = false;
  dossier.sousVerrou([&](const VerrouTenu& v) { lu = relireClients(c, v, maintenant); });
  if (!lu) return;
  const std::int32_t i = trouver_index_client(numClient, maintenant.numClient, maintenant.nbClients);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  cl.etat[ligne] = maintenant.etat[k];
  const float cagnotte = journal.rejouer(maintenant.cagnotte[k]);
  if (std::isfinite(cagnotte)) cl.cagnotte[ligne] = cagnotte;
}

void enregistrerCagnotteClient(Console& c, DossierDonnees& dossier, std::int32_t numClient, Lecture lectureDepart,
                               const JournalCagnotte& journal, bool paye, const DeductionCaisse& deduction) {
  if (lectureDepart != Lecture::Entiere) {
    avertirNonReecrit(c, FICHIER_CLIENTS);
    return;
  }
  // A screen that closes during the save stops the program once the file is saved.
  c.differerEcranFerme(true);
  {
    const SauvegardeEnCours unite(dossier);
    dossier.sousVerrou([&](const VerrouTenu& v) { enregistrer(c, v, numClient, journal, paye, deduction); });
  }
  c.differerEcranFerme(false);
}


}  // namespace chariot
