#include "app/interface/interface_resp/session_resp.h"

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/operations_articles.h"
#include "app/core_logic/responsable/operations_clients.h"
#include "app/interface/commun/session.h"
#include "app/interface/interface_resp/dialogues_articles.h"
#include "app/interface/interface_resp/dialogues_clients.h"
#include "app/interface/interface_resp/enregistrement_resp.h"
#include "app/interface/interface_resp/liste_articles.h"
#include "app/interface/interface_resp/menu_resp.h"
#include "app/interface/interface_resp/modif_mdp.h"
#include "app/interface/interface_resp/reprise.h"

namespace chariot {

namespace {

// The menu loop, until choice 12 has saved.
void menuSession(Console& c, DossierDonnees& dossier, TableArticles& a, TableClients& cl,
                 JournalArticles& journalArticles, JournalClients& journalClients) {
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
        // A signal held by the password's save ends the session right after it.
        arreterSiSignalNote();
        break;
      case 12:
        // A file not read whole keeps its unread rows: it is not written back, and a confirmation
        // is printed only for a file actually written.
        enregistrerTablesResp(c, dossier, journalArticles, journalClients);
        // A signal held by the save ends the session right after it, keeping what is unsaved.
        arreterSiSignalNote();
        c.afficher("Au revoir !\n");
        return;
    }
  }
}

}  // namespace

void global_resp(Console& c, DossierDonnees& dossier) {
  // A closed window, a dropped line or a SIGTERM now ends the session keeping its work.
  const NoteDesFins fins;
  c.surveillerLesFins();
  TableArticles a;
  TableClients cl;
  // What the session changes, to be applied again at the save to the files as they are then.
  JournalArticles journalArticles;
  JournalClients journalClients;
  try {
    // The recovery files looked for in the hold of the load: seen with the same tables.
    std::vector<RepriseTrouvee> reprises;
    chargerTables(c, dossier, a, cl, [&](const LectureDossier& l) { reprises = trouverReprises(c, l); });
    proposerReprises(c, dossier, reprises, a, cl, journalArticles, journalClients);
    menuSession(c, dossier, a, cl, journalArticles, journalClients);
  } catch (const ArretExterieur& arret) {
    // Only finished changes are in the journals: a dialogue in progress is dropped.
    garderChangements(c, dossier, journalArticles, journalClients, arret);
    throw;
  }
}

}  // namespace chariot
