#include "app/interface/interface_resp/enregistrement_resp.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"

namespace chariot {

void enregistrerTablesResp(Console& c, DossierDonnees& dossier, JournalArticles& articles, JournalClients& clients) {
  SauvegardeArticles fichierArticles([&](Console& console, TableArticles& a) {
    rejouerArticles(console, articles, a);
    return true;
  });
  SauvegardeClients fichierClients([&](Console& console, TableClients& cl) {
    rejouerClients(console, clients, cl);
    return true;
  });
  // The save and what it tells are one: a signal meanwhile waits until the manager has been told.
  UniteSauvegarde unite = dossier.ouvrirUnite();
  dossier.sauvegarder({&fichierArticles, &fichierClients});
  if (fichierArticles.enregistre()) c.afficher("Sauvegarde des articles effectuée.\n");
  if (fichierClients.enregistre()) c.afficher("Sauvegarde des clients effectuée.\n");
  // What a file now holds is no longer the session's to keep.
  if (fichierArticles.enregistre()) articles.vider();
  if (fichierClients.enregistre()) clients.vider();
  unite.terminer();
}

}  // namespace chariot
