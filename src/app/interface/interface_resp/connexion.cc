#include "app/interface/interface_resp/connexion.h"

#include <string>

#include "app/core_logic/responsable/fichier_mdp.h"
#include "app/interface/interface_resp/saisie_masquee.h"

namespace chariot {

std::int32_t affichageConnexion(Console& c) {
  c.afficher("Entrer le mot de passe responsable : ");
  // The file is read before the answer: of a typed word of any length, one byte more than the
  // stored word is enough to tell them apart.
  std::string stocke;
  std::int32_t decalage = 0;
  const bool fichierLu = lireFichierMDP(stocke, decalage);
  std::string saisi;
  lireMotMasque(c, saisi, fichierLu ? stocke.size() + 1 : 0);
  const std::int32_t resultat = fichierLu ? verifierMDP(saisi, stocke, decalage) : MDP_FICHIER_ILLISIBLE;
  if (resultat == MDP_CORRECT) {
    c.afficher("+--------------------------------------------+\n");
    c.afficher("|| Mot de passe correct, bienvenue patron ! ||\n");
    c.afficher("+--------------------------------------------+\n");
    return MDP_CORRECT;
  }
  if (resultat == MDP_FICHIER_ILLISIBLE) {
    c.afficher("\t Problème ouverture fichier !\n");
    return MDP_FICHIER_ILLISIBLE;
  }
  c.afficher("+--------------------------------------------------+\n");
  c.afficher("|| \tMot de passe incorrect, Au revoir ! \t||\n");
  c.afficher("+--------------------------------------------------+\n");
  return MDP_INCORRECT;
}

}  // namespace chariot
