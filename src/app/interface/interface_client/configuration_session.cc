/*
 * Asks in turn for the client number, an optional budget and the vehicle's two limits, and writes
 * the answers into the caller's variables. The number and the budget are asked again until they
 * pass their checks.
 */
#include "app/interface/interface_client/configuration_session.h"

#include <cmath>

#include "app/core_logic/client/lecture_nombres.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

namespace {
// The budget reaches every operation narrowed to float: a budget whose narrowing is infinite is no
// amount at all.
bool budgetLisible(double b) { return std::isfinite(static_cast<float>(b)); }
}  // namespace

void configurer_session_client(Console& c, std::span<const std::int32_t> numClients, std::int32_t nbClients,
                               double& budget, float& volumeVehicule, float& chargeMax, std::int32_t& numClient) {
  c.afficher("Veuillez saisir votre numéro de client : ");
  verifInt(c, numClient);
  while (trouver_index_client(numClient, numClients, nbClients) < 0) {
    c.signaler(enRouge<"ERREUR : Veuillez entrer un numéro de client valide :", " ">);
    verifInt(c, numClient);
  }

  c.afficher("Voulez-vous définir un budget à ne pas dépasser ? (1 pour Oui, 0 pour Non) : ");
  if (lireOuiNonClient(c) == CLIENT_OUI) {
    c.afficher("Entrez le budget à ne pas dépasser : ");
    double lu = 0;
    // The tests run left to right, so `lu` is judged only after a successful read. Writing !(lu >
    // 0) also turns away NaN, and 1e39 fits a double but is infinite once narrowed.
    while (!c.lireDouble(lu) || !(lu > 0) || !budgetLisible(lu)) {
      // Drops the rest of the refused line before the next try.
      c.ignorerLigne();
      c.signaler(enRouge<"ERREUR : Veuillez entrer un budget valide (nombre positif) :", " ">);
    }
    budget = lu;
  }

  c.afficher("Veuillez saisir la taille disponible du véhicule (en litres) : ");
  verifFloat(c, volumeVehicule);
  c.afficher("Veuillez saisir la charge maximale autorisée (en kg) : ");
  verifFloat(c, chargeMax);
}

}  // namespace chariot
