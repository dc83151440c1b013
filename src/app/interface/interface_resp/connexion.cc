#include "app/interface/interface_resp/connexion.h"

#include <string>

#include "app/core_logic/responsable/fichier_mdp.h"
#include "app/interface/interface_resp/saisie_masquee.h"

namespace chariot {

std::int32_t affichageConnexion(Console& c) {
  c.afficher("Entrer le mot de passe responsable : ");
  std::string saisi;
  lireMotMasque(c, saisi);
  const std::int32_t resultat = decodageMDP(saisi);
  if (resultat == 0) {
    c.afficher("+--------------------------------------------+\n");
    c.afficher("|| Mot de passe correct, bienvenue patron ! ||\n");
    c.afficher("+--------------------------------------------+\n");
    return 0;
  }
  if (resultat == -1) {
    c.afficher("\t Problème ouverture fichier !\n");
    return -1;
  }
  c.afficher("+--------------------------------------------------+\n");
  c.afficher("|| \tMot de passe incorrect, Au revoir ! \t||\n");
  c.afficher("+--------------------------------------------------+\n");
  return -2;
}

}  // namespace chariot
