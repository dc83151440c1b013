#include "app/interface/interface_resp/session_resp.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "app/core_logic/responsable/operations_articles.h"
#include "app/core_logic/responsable/operations_clients.h"
#include "app/interface/commun/session.h"
#include "app/interface/interface_resp/dialogues_articles.h"
#include "app/interface/interface_resp/dialogues_clients.h"
#include "app/interface/interface_resp/enregistrement_resp.h"
#include "app/interface/interface_resp/liste_articles.h"
#include "app/interface/interface_resp/menu_resp.h"
#include "app/interface/interface_resp/modif_mdp.h"

namespace chariot {

void global_resp(Console& c, DossierDonnees& dossier) {
  TableArticles a;
  TableClients cl;
  Lecture lectureArticles = Lecture::Entiere;
  Lecture lectureClients = Lecture::Entiere;
  chargerTables(c, dossier, a, cl, lectureArticles, lectureClients);
  // What the session changes, to be applied again at the save to the files as they are then.
  JournalTable journalArticles;
  JournalTable journalClients;

  // The new article's starting values, zero at every addition.
  const std::int32_t refNouveau = 0;
  const float poidsNouveau = 0, volumeNouveau = 0, prixNouveau = 0;

  std::int32_t choix = 0;
  for (;;) {
    menu_resp(c, choix);
    switch (choix) {
      case 0:
        c.afficher("Veuillez entrer un choix valide ! \n");
        break;
      case 1:
        affichArticles(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles);
        break;
      case 2:
        affichUnArticle(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles);
        break;
      case 3:
        affichUnClient(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients);
        break;
      case 4:
        affichClients(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients);
        break;
      case 5:
        ajouterArticle(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles, CAPACITE, refNouveau, poidsNouveau,
                       volumeNouveau, prixNouveau, journalArticles);
        break;
      case 6:
        supprimerArticle(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles, journalArticles);
        break;
      case 7:
        modifierArticle(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles, journalArticles);
        break;
      case 8:
        ajouterClient(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, CAPACITE, journalClients);
        break;
      case 9:
        affichModifClient(c, cl.numClient, cl.etat, cl.nbClients, journalClients);
        break;
      case 10:
        suppressionClient(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, journalClients);
        break;
      case 11:
        affichModifMDP(c, dossier);
        break;
      case 12: {
        // A file not read whole keeps its unread rows: it is not written back, and a confirmation
        // is printed only for a file actually written. Both files and their confirmations are one
        // save: Ctrl-C or a closed window meanwhile waits until they are done.
        const SauvegardeEnCours unite(dossier);
        const TablesEcrites ecrites =
            enregistrerTablesResp(c, dossier, journalArticles, journalClients, lectureArticles, lectureClients);
        if (ecrites.articles) c.afficher("Sauvegarde des articles effectuée.\n");
        if (ecrites.clients) c.afficher("Sauvegarde des clients effectuée.\n");
        c.vider();
        c.afficher("Au revoir !\n");
        return;
      }
    }
  }
}

}  // namespace chariot
