// chariot: the shop's console program. One run opens one interface, once.
#include "app/core_logic/commun/console.h"
#include "app/interface/interface_client/session_client.h"
#include "app/interface/interface_resp/connexion.h"
#include "app/interface/interface_resp/session_resp.h"
#include "main/choix_interface.h"

int main() {
  chariot::Console c;
  try {
    if (chariot::choixInterface(c) == 1) {
      // A refused login has printed its verdict: the program simply ends.
      if (chariot::affichageConnexion(c) == 0) chariot::global_resp(c);
    } else {
      chariot::global_client(c);
    }
  } catch (const chariot::FinDeSaisie&) {
    // No answer will ever come: stop where we are, keeping every data file as it was.
    c.signaler("\nFin de l'entrée standard : arrêt du programme ; les tables ne sont pas enregistrées.\n");
    return 1;
  }
  c.vider();
  return 0;
}
