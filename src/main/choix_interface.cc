/*
 * Lists both interfaces once, then repeats only the prompt until a choice is accepted, confirms it
 * and returns it.
 */
#include "main/choix_interface.h"

#include "app/core_logic/commun/console.h"

namespace chariot {

std::int32_t choixInterface(Console& c) {
  c.afficher("Choix de l'interface: \n");
  c.afficher("1. Interface 'responsable': Pour les responsables\n");
  c.afficher("2. Interface 'Client'     : Pour les clients\n");
  std::int32_t choix = 0;
  for (;;) {
    c.afficher("Vous choisissez l'interface n°: ");
    if (c.lireEntier(choix) && (choix == 1 || choix == 2)) break;
    c.afficher("ERREUR : Veuillez entrer un choix valide (1 ou 2) : ");
    // For "3 1", the 1 goes with the refused 3 instead of answering the next prompt.
    c.ignorerLigne();
  }
  if (choix == 1) {
    c.afficher("Vous avez choisi l'interface responsable.\n");
  } else {
    // Only 2 can get here, as the loop lets nothing else out.
    c.afficher("Vous avez choisi l'interface client.\n");
  }
  return choix;
}

}  // namespace chariot
