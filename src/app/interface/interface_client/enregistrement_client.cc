/*
 * Brings the session's copy of its client up to date before checkout and writes that client's
 * kitty back to the client file. Both saves go through sauvegarder, which opens the save unit and
 * asks for the data lock, then sousVerrou, which reads the file again, changes one row and writes
 * the table. When checkout makes a deduction, enregistrer runs before enregistrerFinDeSession: it
 * leaves in regle_ whether the end still has anything to save, and in unite_ the save unit that
 * the end closes.
 */
#include "app/interface/interface_client/enregistrement_client.h"

#include <cmath>

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/interface/commun/session.h"

namespace chariot {

namespace {
const char* const FICHIER_CLIENTS = cheminFichier(FichierDonnees::Clients);
}  // namespace

void relireClientAvantCaisse(Console& c, DossierDonnees& dossier, TableClients& cl, std::size_t ligne,
                             std::int32_t numClient, const JournalCagnotte& journal) {
  // Read into a table of its own, so that a failed or partial reading leaves the session's table
  // untouched.
  TableClients maintenant;
  bool lu = false;
  dossier.sousVerrou([&](const VerrouTenu& v) { lu = relireClients(c, v, maintenant); });
  if (!lu) return;
  const std::int32_t i = trouver_index_client(numClient, maintenant.numClient, maintenant.nbClients);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  cl.etat[ligne] = maintenant.etat[k];
  // The kitty in the file lacks what this session has not saved yet: with 3.00 in the file and one
  // credit of 0.50 in the journal, the session goes on with 3.50.
  const float cagnotte = journal.rejouer(maintenant.cagnotte[k]);
  if (std::isfinite(cagnotte)) cl.cagnotte[ligne] = cagnotte;
}

EnregistrementCagnotte::EnregistrementCagnotte(Console& c, DossierDonnees& dossier, std::int32_t numClient,
                                               Lecture lectureDepart, const JournalCagnotte& journal)
    : c_(c), dossier_(dossier), numClient_(numClient), lectureDepart_(lectureDepart), journal_(journal) {}

EnregistreurDeduction::Bilan EnregistrementCagnotte::enregistrer(float montant) {
  unite_.emplace(dossier_);
  const Bilan bilan = sauvegarder(true, true, montant);
  // A kitty spent meanwhile refuses the deduction alone: the cart's operations are still the end's
  // to save.
  regle_ = bilan.issue != Issue::CagnotteUtilisee;
  return bilan;
}

void EnregistrementCagnotte::enregistrerFinDeSession(bool paye) {
  // What became of it has been told by the save itself.
  if (!regle_) static_cast<void>(sauvegarder(false, paye, 0));
  // Checkout's save unit ends once everything is told.
  c_.vider();
  // Without a deduction the optional is empty and the reset does nothing.
  unite_.reset();
}

EnregistreurDeduction::Bilan EnregistrementCagnotte::sauvegarder(bool aLaCaisse, bool paye, float deduction) {
  if (lectureDepart_ != Lecture::Entiere) {
    avertirNonReecrit(c_, FICHIER_CLIENTS);
    return {Issue::Impossible, 0};
  }
  // Stands as a failure until sousVerrou hands back the real outcome.
  Bilan bilan{Issue::Impossible, 0};
  // A screen that closes during the save stops the program once the file is saved.
  {
    EcranFermeDiffere differe(c_);
    const SauvegardeEnCours unite(dossier_);
    dossier_.sousVerrou([&](const VerrouTenu& v) { bilan = sousVerrou(v, aLaCaisse, paye, deduction); });
    differe.terminer();
  }
  return bilan;
}

EnregistreurDeduction::Bilan EnregistrementCagnotte::sousVerrou(const VerrouTenu& v, bool aLaCaisse, bool paye,
                                                                float deduction) {
  if (v.etat() == EtatVerrou::Refuse) {
    avertirNonEnregistreSansVerrou(c_, FICHIER_CLIENTS);
    return {Issue::Impossible, 0};
  }
  TableClients maintenant;
  if (!relireClients(c_, v, maintenant)) {
    avertirRelectureIncomplete(c_, FICHIER_CLIENTS);
    return {Issue::Impossible, 0};
  }
  const std::int32_t i = trouver_index_client(numClient_, maintenant.numClient, maintenant.nbClients);
  if (i < 0) {
    if (!aLaCaisse) {
      c_.alerter(
          "ERREUR : Le client %d n'est plus dans le fichier %s : sa cagnotte n'est pas enregistrée et le fichier "
          "n'est pas réécrit.",
          numClient_, FICHIER_CLIENTS);
    }
    return {Issue::ClientDisparu, 0};
  }
  // A reference into the table just read: the assignment further down changes the row that is then
  // written.
  float& dansLeFichier = maintenant.cagnotte[indice(i)];
  const CagnotteAEnregistrer r = cagnotteAEnregistrer(dansLeFichier, journal_, paye, deduction);
  switch (r.devenir) {
    case DevenirCagnotte::Appliquee:
      break;
    case DevenirCagnotte::NonFinie:
      c_.alerter(
          "ERREUR : La cagnotte du client %d a changé pendant la session et ne serait plus un nombre fini : les "
          "opérations de cagnotte de cette session ne sont pas enregistrées.",
          numClient_);
      // At checkout the deduction is not made and nothing is written; at the end the file is
      // written as it stands.
      if (aLaCaisse) return {Issue::Impossible, 0};
      break;
    case DevenirCagnotte::DeductionRefusee:
      // The row has not been changed yet, so this is the kitty the client really has now: the
      // file's value with the cart's operations, without the deduction.
      return {Issue::CagnotteUtilisee, journal_.rejouer(dansLeFichier)};
  }
  dansLeFichier = r.cagnotte;
  // The whole table goes back, which loses no other session's work because it was read under this
  // same lock.
  if (sauvegarde_clients(c_, v, maintenant.numClient, maintenant.cagnotte, maintenant.etat, maintenant.nbClients) !=
      SAUVEGARDE_FAITE) {
    return {Issue::Impossible, 0};
  }
  return {Issue::Enregistree, r.cagnotte};
}

}  // namespace chariot
