/*
 * Moves the client table between its three columns and its text file, one row a line. Loading goes
 * through chargerTable, which is handed a line reader and a function that stores one row. Saving
 * builds the whole text in memory first, then turns the outcome of the write into a return code.
 */
#include "app/core_logic/client/fichier_clients.h"

#include <cstring>

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/console.h"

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

std::int32_t charger_clients(Console& c, const VerrouTenu& v, std::span<std::int32_t> numClient,
                             std::span<float> cagnotte, std::span<std::int32_t> etat, std::int32_t capacite,
                             Lecture& lecture, Avis avis) {
  return chargerTable<LigneClient>(
      c, v, FichierDonnees::Clients, capacite, lecture, lireLigneClient,
      [&](std::int32_t i, const LigneClient& cl) {
        auto k = static_cast<std::size_t>(i);
        numClient[k] = cl.numClient;
        cagnotte[k] = cl.cagnotte;
        etat[k] = cl.etat;
      },
      avis);
}

std::int32_t sauvegarde_clients(Console& c, const VerrouTenu& v, std::span<const std::int32_t> numClient,
                                std::span<const float> cagnotte, std::span<const std::int32_t> etat,
                                std::int32_t nbClients) {
  Texte contenu;
  // nbClients must be 0 or more: converted to size_t, a negative count would become a huge bound.
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbClients); ++i) {
    contenu.ecrire("%d %.2f %d\n", numClient[i], cagnotte[i], etat[i]);
  }
  const ResultatEcriture r = ecrireFichier(v, FichierDonnees::Clients, contenu.contenu(), 0666);
  const bool ecrit = rendreCompteEcriture(c, FichierDonnees::Clients, r,
                                          [&](int erreur) { c.signaler("fopen: %s\n", std::strerror(erreur)); });
  return ecrit ? SAUVEGARDE_FAITE : SAUVEGARDE_IMPOSSIBLE;
}

}  // namespace chariot
