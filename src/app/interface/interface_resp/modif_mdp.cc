#include "app/interface/interface_resp/modif_mdp.h"

#include <string>
#include <string_view>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/fichier_mdp.h"
#include "app/interface/interface_resp/saisie_masquee.h"
#include "app/interface/interface_resp/saisie_resp.h"

namespace chariot {

namespace {
// The longest password the change accepts, in bytes.
constexpr std::size_t LONGUEUR_MAX_MDP = 20;

// One entry of the new password, hidden. A word empty up to its first NUL byte holds no password
// (the login could never read it back): it is no word, and asked again as a missing one is.
void lireEntreeMdp(Console& c, std::string& mot) {
  // One byte beyond the longest password tells "trop long", and a second entry that long can
  // equal no accepted first one: no more of either is kept.
  lireMotMasque(c, mot, LONGUEUR_MAX_MDP + 1);
  while (mot.empty()) {
    c.afficher("Veuillez recommencer la saisie : ");
    c.ignorerLigne();
    lireMotMasque(c, mot, LONGUEUR_MAX_MDP + 1);
  }
}
}  // namespace

std::int32_t affichModifMDP(Console& c, DossierDonnees& dossier) {
  c.afficher("\t /!/ Vous entrez dans le menu de modification du mot de passe /!/\n");
  c.afficher("\t Êtes-vous sur de vouloir changer le mot de passe ?\n Si oui, entrez 0 et sinon entrez 1\n");
  if (lireOuiNon(c, "/!/ Entrez une valeur valide /!/") == NON) {
    c.afficher("\t Vous quittez le menu de modification du mot de passe.\n");
    return MODIF_MDP_ABANDONNEE;
  }

  c.afficher("Veuillez entrer le nouveau mot de passe.\n\n\tMAXIXMUM 20 CARACTERES ET SEULEMENT DES LETTRES\n\t");
  std::string nouveau;
  lireEntreeMdp(c, nouveau);
  // Measured as the stored password will be: up to its first NUL byte.
  if (std::string_view(nouveau.c_str()).size() > LONGUEUR_MAX_MDP) {
    c.afficher("\t /!/ Mot de passe trop long /!/ \n");
    return MODIF_MDP_ABANDONNEE;
  }
  c.afficher("Veuillez entrer à nouveau le mot de passe.\n\t");
  std::string confirmation;
  lireEntreeMdp(c, confirmation);

  c.afficher("\t Veuillez entrer le nouveau décalage\n");
  const std::int32_t decalage = lireEntierEntre(c, 0, ENTIER_MAX, "\t Veuillez entrer un nombre valide : ");

  // The save and the line that tells how it went are one: Ctrl-C or a closed window meanwhile waits
  // until the manager has been told.
  UniteSauvegarde unite = dossier.ouvrirUnite();
  const bool enregistre = verifModifMDP(c, dossier, nouveau, confirmation, decalage) == MDP_ENREGISTRE;
  if (enregistre) {
    c.afficher("\t Mot de passe modifié !\n");
  } else {
    c.afficher("\t/!/ Erreur lors du changement de mot de passe. /!/\n");
  }
  unite.terminer();
  return enregistre ? MODIF_MDP_FAITE : MODIF_MDP_ABANDONNEE;
}

}  // namespace chariot
