#include "app/interface/interface_resp/enregistrement_resp.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/commun/verrou_donnees.h"
#include "app/core_logic/responsable/fichier_articles.h"

namespace chariot {

namespace {
// A file not opened (here only a missing one) is no count: the table is empty.
std::int32_t compte(std::int32_t resultatChargement) {
  return resultatChargement == FICHIER_NON_OUVERT ? 0 : resultatChargement;
}

bool enregistrerArticles(Console& c, const JournalTable& journal, Lecture lectureDepart) {
  if (lectureDepart != Lecture::Entiere) {
    avertirNonReecrit(c, FICHIER_ARTICLES);
    return false;
  }
  TableArticles a;
  Lecture lecture = Lecture::Entiere;
  a.nbArticles = compte(chargementArticles(c, a.ref, a.poids, a.volume, a.prix, CAPACITE, lecture, Avis::Taire));
  if (lecture != Lecture::Entiere) {
    avertirRelectureIncomplete(c, FICHIER_ARTICLES);
    return false;
  }
  rejouerArticles(c, journal, a);
  return sauvegardArticles(c, a.ref, a.poids, a.volume, a.prix, a.nbArticles) == SAUVEGARDE_FAITE;
}

bool enregistrerClients(Console& c, const JournalTable& journal, Lecture lectureDepart) {
  if (lectureDepart != Lecture::Entiere) {
    avertirNonReecrit(c, FICHIER_CLIENTS);
    return false;
  }
  TableClients cl;
  Lecture lecture = Lecture::Entiere;
  cl.nbClients = compte(charger_clients(c, cl.numClient, cl.cagnotte, cl.etat, CAPACITE, lecture, Avis::Taire));
  if (lecture != Lecture::Entiere) {
    avertirRelectureIncomplete(c, FICHIER_CLIENTS);
    return false;
  }
  rejouerClients(c, journal, cl);
  return sauvegarde_clients(c, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients) == SAUVEGARDE_FAITE;
}
}  // namespace

TablesEcrites enregistrerTablesResp(Console& c, const JournalTable& articles, const JournalTable& clients,
                                    Lecture lectureArticles, Lecture lectureClients) {
  TablesEcrites ecrites;
  // A screen that closes during the save (a message on standard error writes out standard output
  // first) stops the program once both files are saved, never between the two.
  c.differerEcranFerme(true);
  {
    const VerrouDonnees verrou(DOSSIER_DONNEES);
    ecrites.articles = enregistrerArticles(c, articles, lectureArticles);
    ecrites.clients = enregistrerClients(c, clients, lectureClients);
  }
  c.differerEcranFerme(false);
  return ecrites;
}

}  // namespace chariot
