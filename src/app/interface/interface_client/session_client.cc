#include "app/interface/interface_client/session_client.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "app/interface/interface_client/configuration_session.h"
#include "app/interface/interface_client/menu_client.h"
#include "app/interface/interface_resp/liste_articles.h"

namespace chariot {

namespace {
std::int32_t compte(std::int32_t resultatChargement) { return resultatChargement < 0 ? 0 : resultatChargement; }
}  // namespace

void global_client(Console& c) {
  TableArticles a;
  TableClients cl;
  Panier panier;
  SessionClient s;

  Lecture lectureArticles = Lecture::Entiere;
  Lecture lectureClients = Lecture::Entiere;
  a.nbArticles = compte(chargementArticles(c, a.ref, a.poids, a.volume, a.prix, CAPACITE, lectureArticles));
  cl.nbClients = compte(charger_clients(c, cl.numClient, cl.cagnotte, cl.etat, CAPACITE, lectureClients));

  configurer_session_client(c, cl.numClient, cl.nbClients, s.budget, s.volumeVehicule, s.chargeMax, s.numClient);

  std::int32_t choix = 0;
  for (;;) {
    menu_client(c, choix);
    switch (choix) {
      case 2:
        affichArticles(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles);
        break;
      case 9:
        if (lectureClients == Lecture::Entiere) {
          sauvegarde_clients(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients);
        } else {
          avertirNonReecrit(c, FICHIER_CLIENTS);
        }
        c.afficher("Au revoir !\n");
        return;
      default:
        break;
    }
  }
}

}  // namespace chariot
