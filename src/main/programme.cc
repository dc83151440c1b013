#include "main/programme.h"

#include <string_view>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/interface/interface_client/session_client.h"
#include "app/interface/interface_resp/connexion.h"
#include "app/interface/interface_resp/session_resp.h"
#include "main/choix_interface.h"

namespace chariot {

namespace {

// Why the program stops before its end, on standard error.
constexpr std::string_view FIN_DE_SAISIE =
    "\nFin de l'entrée standard : arrêt du programme ; les tables ne sont pas enregistrées.\n";
// Standard output closed: the tables saved before it (at the quit choice) stay saved.
constexpr std::string_view ECRAN_FERME = "\nSortie standard fermée : arrêt du programme.\n";
constexpr std::string_view ERREUR_IMPREVUE =
    "\nErreur imprévue : arrêt du programme ; les tables ne sont pas enregistrées.\n";

// Tells why the program stops, after what standard output still holds if it can take it.
FinProgramme arreter(Console& c, FinProgramme fin, std::string_view avis) {
  try {
    c.vider();
  } catch (const EcranFerme&) {
    // The screen is gone; the notice still goes to standard error.
  }
  c.signalerTexte(avis);
  c.vider();
  return fin;
}

}  // namespace

FinProgramme executerProgramme(Console& c, Disque& disque) {
  try {
    DossierDonnees dossier(c, disque);
    dossier.signalerSiAbsent();
    if (choixInterface(c) == 1) {
      // A refused login has printed its verdict: the program simply ends.
      if (affichageConnexion(c, dossier) == MDP_CORRECT) global_resp(c, dossier);
    } else {
      global_client(c, dossier);
    }
    c.vider();
  } catch (const FinDeSaisie&) {
    // No answer will ever come: stop where we are, keeping every data file as it was.
    return arreter(c, FinProgramme::FinDeSaisie, FIN_DE_SAISIE);
  } catch (const ArretExterieur&) {
    // The session has kept its work and said where, without waiting on its screen.
    return FinProgramme::ArretExterieur;
  } catch (const EcranFerme&) {
    return arreter(c, FinProgramme::EcranFerme, ECRAN_FERME);
  } catch (...) {
    // Out of memory, or any other failure nobody planned for: the same stop, not an abort.
    return arreter(c, FinProgramme::ErreurImprevue, ERREUR_IMPREVUE);
  }
  return FinProgramme::Normale;
}

int statutDeSortie(FinProgramme fin) {
  if (fin == FinProgramme::ArretExterieur) finirCommeLeSignalNote();
  return fin == FinProgramme::Normale ? 0 : 1;
}

}  // namespace chariot
