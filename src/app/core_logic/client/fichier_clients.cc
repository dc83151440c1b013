#include "app/core_logic/client/fichier_clients.h"

#include <cstring>

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/format.h"

namespace chariot {

namespace {
struct LigneClient {
  std::int32_t numClient;
  float cagnotte;
  std::int32_t etat;
};

// A failure on the first number is passed on as it is, while a later one becomes Lu::Non, so "7
// 4.50" with no card state counts as a bad row.
Lu lireLigneClient(Lecteur& l, LigneClient& cl) {
  Lu r = l.lireEntier(cl.numClient);
  if (r != Lu::Oui) return r;
  if (l.lireReel(cl.cagnotte) != Lu::Oui || l.lireEntier(cl.etat) != Lu::Oui) return Lu::Non;
  return Lu::Oui;
}
}  // namespace

std::int32_t charger_clients(Console& c, LectureDossier& l, std::span<std::int32_t> numClient,
                             std::span<float> cagnotte, std::span<std::int32_t> etat, std::int32_t capacite,
                             Avis avis) {
  return chargerTable<LigneClient>(
      c, l, FichierDonnees::Clients, capacite, lireLigneClient,
      [&](std::int32_t i, const LigneClient& cl) {
        auto k = static_cast<std::size_t>(i);
        numClient[k] = cl.numClient;
        cagnotte[k] = cl.cagnotte;
        etat[k] = cl.etat;
      },
      avis);
}

bool relireClients(Console& c, LectureDossier& l, TableClients& cl) {
  return relireTable(l, FichierDonnees::Clients, cl.nbClients, [&](Avis avis) {
    return charger_clients(c, l, cl.numClient, cl.cagnotte, cl.etat, CAPACITE, avis);
  });
}

void sauvegarde_clients(Texte& fichier, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                        std::span<const std::int32_t> etat, std::int32_t nbClients) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbClients); ++i) {
    fichier.ecrire("%d %.2f %d\n", numClient[i], cagnotte[i], etat[i]);
  }
}

SauvegardeClients::SauvegardeClients(Changements changements)
    : FichierASauver(FichierDonnees::Clients, 0666), changements_(std::move(changements)) {}

bool SauvegardeClients::relire(Console& c, LectureDossier& l) { return relireClients(c, l, table_); }

bool SauvegardeClients::fusionner(Console& c, Texte& contenu) {
  if (!changements_(c, table_)) return false;
  sauvegarde_clients(contenu, table_.numClient, table_.cagnotte, table_.etat, table_.nbClients);
  return true;
}

void SauvegardeClients::direEchec(Console& c, int erreur) const { c.signaler("fopen: %s\n", std::strerror(erreur)); }

}  // namespace chariot
