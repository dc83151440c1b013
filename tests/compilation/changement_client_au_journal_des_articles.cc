// Must not compile: a client change noted in the article journal. Each table's changes and
// journal are types of their own, so that a client is never replayed as an article.
#include "app/core_logic/commun/tables.h"
#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

Application noterUnClientParmiLesArticles(JournalArticles& journal, TableArticles& a) {
  return journal.noterEtAppliquer(ChangementClient::ajout(9), a.ref, a.poids, a.volume, a.prix, a.nbArticles, CAPACITE);
}

}  // namespace chariot
