#include "app/interface/commun/session.h"

#include "app/core_logic/client/fichier_clients.h"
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

namespace {
// A file not opened is no count: the table is then empty.
std::int32_t compte(std::int32_t resultatChargement) {
  return resultatChargement == FICHIER_NON_OUVERT ? 0 : resultatChargement;
}
}  // namespace

void chargerTables(Console& c, DossierDonnees& dossier, TableArticles& a, TableClients& cl,
                   const std::function<void(const LectureDossier&)>& aussi) {
  // Both files under one hold of the lock: a save of another session is seen whole or not at all.
  dossier.chargerAuDemarrage([&](const LectureDossier& v) {
    Lecture lectureArticles = Lecture::Entiere;
    Lecture lectureClients = Lecture::Entiere;
    a.nbArticles = compte(chargementArticles(c, v, a.ref, a.poids, a.volume, a.prix, CAPACITE, lectureArticles));
    cl.nbClients = compte(charger_clients(c, v, cl.numClient, cl.cagnotte, cl.etat, CAPACITE, lectureClients));
    if (aussi) aussi(v);
  });
}

}  // namespace chariot
