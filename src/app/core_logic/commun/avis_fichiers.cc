#include "app/core_logic/commun/avis_fichiers.h"

namespace chariot {

void avertirFichierIllisible(Console& c, const char* chemin) {
  c.signaler("Attention : le fichier %s n'a pas pu être lu ; il ne sera pas réécrit.\n", chemin);
}

void avertirLigneIllisible(Console& c, const char* chemin) {
  c.signaler(
      "Attention : le fichier %s contient une ligne illisible ; la suite n'est pas chargée et le fichier ne "
      "sera pas réécrit.\n",
      chemin);
}

void avertirNonReecrit(Console& c, const char* chemin) {
  c.signaler("Le fichier %s n'a pas été réécrit : il n'avait pas été lu en entier.\n", chemin);
}

void avertirRelectureIncomplete(Console& c, const char* chemin) {
  c.alerter("Le fichier %s n'a pas été réécrit : relu pour l'enregistrement, il n'a pas pu être lu en entier.", chemin);
}

void avertirDossierNonSynchronise(Console& c, const char* chemin) {
  c.alerter("Attention : %s est enregistré, mais son dossier n'a pas pu être écrit sur le disque ; une coupure de "
            "courant pourrait encore perdre ce changement.",
            chemin);
}

}  // namespace chariot
