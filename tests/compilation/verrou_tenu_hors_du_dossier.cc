// Must not compile: a proof of the data lock made outside the data module, from a descriptor of a
// folder whose lock nobody took. Only a hold that has taken the lock makes one.
#include "app/core_logic/commun/disque.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "app/core_logic/commun/ecriture_atomique.h"

namespace chariot {

IssueEcriture ecrireSansVerrou(Disque& disque, int dossier) {
  const VerrouTenu faux(VerrouTenu::Cle{}, disque, dossier);
  return remplacerFichier(faux, "client.txt", "1 0.00 0\n", 0666);
}

}  // namespace chariot
