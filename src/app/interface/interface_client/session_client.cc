#include "app/interface/interface_client/session_client.h"

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"
#include "app/interface/commun/session.h"
#include "app/interface/interface_client/caisse.h"
#include "app/interface/interface_client/configuration_session.h"
#include "app/interface/interface_client/enregistrement_client.h"
#include "app/interface/interface_client/menu_client.h"
#include "app/interface/interface_client/operations_panier.h"
#include "app/interface/interface_client/recap_panier.h"
#include "app/interface/interface_resp/liste_articles.h"

namespace chariot {

void global_client(Console& c, DossierDonnees& dossier) {
  TableArticles a;
  TableClients cl;
  Panier panier;
  SessionClient s;
  JournalCagnotte journal;
  c.alertesEnRouge(true);

  chargerTables(c, dossier, a, cl);
  // The article table stays as loaded all session: its index serves every recap.
  const IndexArticles articles(a.ref);

  configurer_session_client(c, cl.numClient, cl.nbClients, s.budget, s.volumeVehicule, s.chargeMax, s.numClient);
  // The set-up accepts only a number of the table, and the table keeps its rows all session.
  const std::size_t ligneClient = indice(trouver_index_client(s.numClient, cl.numClient, cl.nbClients));
  const float budget = static_cast<float>(s.budget);

  std::int32_t choix = 0;
  for (;;) {
    menu_client(c, choix);
    switch (choix) {
      case 1:
        affiche_recap_panier(c, panier.ref, panier.nbLignes, articles, a.poids, a.volume, a.prix, panier.quantite,
                             cl.cagnotte, s.volumeVehicule, s.chargeMax, budget, s.numClient, cl.numClient,
                             cl.nbClients);
        break;
      case 2:
        affichArticles(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles);
        break;
      case 3:
        ajouter_article_au_panier(c, s.numClient, a.ref, a.poids, a.volume, a.prix, cl.numClient, cl.cagnotte,
                                  a.nbArticles, cl.nbClients, panier.ref, panier.quantite, panier.nbLignes,
                                  s.volumeVehicule, s.chargeMax, budget, journal);
        break;
      case 4:
        supprimer_article_du_panier(c, panier.ref, panier.quantite, panier.nbLignes, cl.cagnotte, s.numClient,
                                    cl.numClient, cl.nbClients, a.ref, a.prix, journal);
        affiche_recap_panier(c, panier.ref, panier.nbLignes, articles, a.poids, a.volume, a.prix, panier.quantite,
                             cl.cagnotte, s.volumeVehicule, s.chargeMax, budget, s.numClient, cl.numClient,
                             cl.nbClients);
        break;
      case 5:
        modifier_quantite_article_panier(c, panier.ref, panier.quantite, panier.nbLignes, cl.cagnotte, s.numClient,
                                         a.prix, a.ref, cl.nbClients, cl.numClient, a.poids, a.volume, journal);
        break;
      case 6:
        reinitialiser_panier(c, panier.ref, panier.quantite, panier.nbLignes, cl.cagnotte, s.numClient, cl.numClient,
                             cl.nbClients, a.ref, a.prix, journal);
        break;
      case 9: {
        // Checkout works on the card and the kitty as other sessions may have left them.
        relireClientAvantCaisse(c, dossier, cl, ligneClient, s.numClient, journal);
        // A deduction is saved at checkout, with the cart's kitty operations; otherwise they are
        // saved now. An unpaid cart leaves none of its kitty credits behind.
        EnregistrementCagnotte enregistrement(c, dossier, s.numClient, journal);
        const IssueCaisse issue =
            quitter_application(c, panier.ref, panier.nbLignes, a.ref, a.poids, a.volume, a.prix, panier.quantite,
                                cl.cagnotte, budget, s.numClient, cl.numClient, cl.nbClients, cl.etat, enregistrement);
        enregistrement.enregistrerFinDeSession(issue);
        c.afficher("Au revoir !\n");
        return;
      }
      default:
        break;
    }
  }
}

}  // namespace chariot
