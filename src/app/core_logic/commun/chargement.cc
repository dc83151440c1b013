#include "app/core_logic/commun/chargement.h"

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

}  // namespace chariot
