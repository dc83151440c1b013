#include "app/core_logic/client/fichier_clients.h"

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/ecriture_atomique.h"

namespace chariot {

namespace {
struct LigneClient {
  std::int32_t numClient;
  float cagnotte;
  std::int32_t etat;
};

Lu lireLigneClient(Lecteur& l, LigneClient& cl) {
  Lu r = l.lireEntier(cl.numClient);
  if (r != Lu::Oui) return r;
  if (l.lireReel(cl.cagnotte) != Lu::Oui || l.lireEntier(cl.etat) != Lu::Oui) return Lu::Non;
  return Lu::Oui;
}
}  // namespace

std::int32_t charger_clients(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                             std::span<std::int32_t> etat, std::int32_t capacite, Lecture& lecture, Avis avis) {
  return chargerTable<LigneClient>(c, FICHIER_CLIENTS, capacite, lecture, lireLigneClient,
                                   [&](std::int32_t i, const LigneClient& cl) {
                                     auto k = static_cast<std::size_t>(i);
                                     numClient[k] = cl.numClient;
                                     cagnotte[k] = cl.cagnotte;
                                     etat[k] = cl.etat;
                                   },
                                   avis);
}

std::int32_t sauvegarde_clients(Console& c, std::span<const std::int32_t> numClient,
                                std::span<const float> cagnotte, std::span<const std::int32_t> etat,
                                std::int32_t nbClients) {
  Texte contenu;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbClients); ++i) {
    contenu.ecrire("%d %.2f %d\n", numClient[i], cagnotte[i], etat[i]);
  }
  BilanEcriture bilan;
  if (int erreur = ecrireAtomiquement(FICHIER_CLIENTS, contenu.contenu(), 0666, disqueReel(), &bilan); erreur != 0) {
    c.signaler("fopen: %s\n", std::strerror(erreur));
    return SAUVEGARDE_IMPOSSIBLE;
  }
  if (!bilan.dossierSynchronise) avertirDossierNonSynchronise(c, FICHIER_CLIENTS);
  return SAUVEGARDE_FAITE;
}

}  // namespace chariot
