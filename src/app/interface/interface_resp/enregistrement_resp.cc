/*
 * Saves the manager's changes by replaying them on fresh copies of the article and client tables,
 * not by writing out the tables the session had in memory. Each table goes through the same steps:
 * check the first reading, check the lock, read again, replay its journal, write. The first step
 * that fails ends that table's save. Both saves share one hold of the lock, and their results stay
 * separate, so a failure on the articles does not prevent the clients from being written.
 */
#include "app/interface/interface_resp/enregistrement_resp.h"

#include "app/core_logic/client/fichier_clients.h"
#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/fichier_articles.h"
#include "app/interface/commun/session.h"

namespace chariot {

namespace {
// These paths only name the files in the messages below; the reading and saving functions are not
// given them.
const char* const FICHIER_ARTICLES = cheminFichier(FichierDonnees::Articles);
const char* const FICHIER_CLIENTS = cheminFichier(FichierDonnees::Clients);

bool enregistrerArticles(Console& c, const VerrouTenu& v, const JournalTable& journal, Lecture lectureDepart) {
  // Tested before the lock, so when both conditions fail, this message is the one shown.
  if (lectureDepart != Lecture::Entiere) {
    avertirNonReecrit(c, FICHIER_ARTICLES);
    return false;
  }
  if (v.etat() == EtatVerrou::Refuse) {
    avertirNonEnregistreSansVerrou(c, FICHIER_ARTICLES);
    return false;
  }
  // A local table filled from the file: changes that another session saved meanwhile are kept
  // under the replayed ones.
  TableArticles a;
  if (!relireArticles(c, v, a)) {
    avertirRelectureIncomplete(c, FICHIER_ARTICLES);
    return false;
  }
  rejouerArticles(c, journal, a);
  return sauvegardArticles(c, v, a.ref, a.poids, a.volume, a.prix, a.nbArticles) == SAUVEGARDE_FAITE;
}

bool enregistrerClients(Console& c, const VerrouTenu& v, const JournalTable& journal, Lecture lectureDepart) {
  if (lectureDepart != Lecture::Entiere) {
    avertirNonReecrit(c, FICHIER_CLIENTS);
    return false;
  }
  if (v.etat() == EtatVerrou::Refuse) {
    avertirNonEnregistreSansVerrou(c, FICHIER_CLIENTS);
    return false;
  }
  TableClients cl;
  if (!relireClients(c, v, cl)) {
    avertirRelectureIncomplete(c, FICHIER_CLIENTS);
    return false;
  }
  rejouerClients(c, journal, cl);
  // A failed write gives false like the refusals above, so the caller learns that the file was not
  // written, but not why.
  return sauvegarde_clients(c, v, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients) == SAUVEGARDE_FAITE;
}
}  // namespace

TablesEcrites enregistrerTablesResp(Console& c, DossierDonnees& dossier, const JournalTable& articles,
                                    const JournalTable& clients, Lecture lectureArticles, Lecture lectureClients) {
  TablesEcrites ecrites;
  // A screen that closes during the save (a message on standard error writes out standard output
  // first) stops the program once both files are saved, never between the two.
  EcranFermeDiffere differe(c);
  dossier.sousVerrou([&](const VerrouTenu& v) {
    ecrites.articles = enregistrerArticles(c, v, articles, lectureArticles);
    ecrites.clients = enregistrerClients(c, v, clients, lectureClients);
  });
  // A stop held back during the save takes effect here, after sousVerrou has returned.
  differe.terminer();
  return ecrites;
}

}  // namespace chariot
