// chariot: the shop's console program. One run opens one interface, once.
#include <signal.h>

#include <cstdlib>
#include <string_view>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/couleurs.h"
#include "app/interface/interface_client/session_client.h"
#include "app/interface/interface_resp/connexion.h"
#include "app/interface/interface_resp/session_resp.h"
#include "main/choix_interface.h"

namespace {

// Why the program stops before its end, on standard error.
constexpr std::string_view FIN_DE_SAISIE =
    "\nFin de l'entrée standard : arrêt du programme ; les tables ne sont pas enregistrées.\n";
// Standard output closed: the tables saved before it (at the quit choice) stay saved.
constexpr std::string_view ECRAN_FERME = "\nSortie standard fermée : arrêt du programme.\n";
constexpr std::string_view ERREUR_IMPREVUE =
    "\nErreur imprévue : arrêt du programme ; les tables ne sont pas enregistrées.\n";

// Tells why the program stops, after what standard output still holds if it can take it; the
// exit status of such a stop.
int arreter(chariot::Console& c, std::string_view avis) {
  try {
    c.vider();
  } catch (const chariot::EcranFerme&) {
    // The screen is gone; the notice still goes to standard error.
  }
  c.signalerTexte(avis);
  return 1;
}

}  // namespace

int main() {
  // A closed screen is a failed write, handled where it happens, and not a signal that kills.
  ::signal(SIGPIPE, SIG_IGN);
  chariot::Console c(0, 1, 2, chariot::couleursRefusees(std::getenv("NO_COLOR")));
  try {
    if (chariot::choixInterface(c) == 1) {
      // A refused login has printed its verdict: the program simply ends.
      if (chariot::affichageConnexion(c) == chariot::MDP_CORRECT) chariot::global_resp(c);
    } else {
      chariot::global_client(c);
    }
    c.vider();
  } catch (const chariot::FinDeSaisie&) {
    // No answer will ever come: stop where we are, keeping every data file as it was.
    return arreter(c, FIN_DE_SAISIE);
  } catch (const chariot::EcranFerme&) {
    return arreter(c, ECRAN_FERME);
  } catch (...) {
    // Out of memory, or any other failure nobody planned for: the same stop, not an abort.
    return arreter(c, ERREUR_IMPREVUE);
  }
  return 0;
}
