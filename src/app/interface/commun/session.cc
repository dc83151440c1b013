#include "app/interface/commun/session.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/fichier_articles.h"

namespace chariot {

void affiche_bonjour(Console& c) {
  c.afficher("\n");
  c.afficher("+-------------+\n");
  c.afficher("|| Bonjour ! ||\n");
  c.afficher("+-------------+\n");
  c.afficher("\n");
  c.afficher("+----------------------------------------------------------------+\n");
  c.afficher("|| Que voulez-vous faire ?\t\t\t\t\t||\n");
}

void chargerTables(Console& c, DossierDonnees& dossier, TableArticles& a, TableClients& cl,
                   const std::function<void(const LectureDossier&)>& aussi) {
  // Both files under one hold of the lock: a save of another session is seen whole or not at all.
  dossier.chargerAuDemarrage([&](LectureDossier& l) {
    a.nbArticles = compteCharge(chargementArticles(c, l, a.ref, a.poids, a.volume, a.prix, CAPACITE));
    cl.nbClients = compteCharge(charger_clients(c, l, cl.numClient, cl.cagnotte, cl.etat, CAPACITE));
    if (aussi) aussi(l);
  });
}

}  // namespace chariot
