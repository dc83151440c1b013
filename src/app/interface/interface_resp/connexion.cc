#include "app/interface/interface_resp/connexion.h"

#include <string>

#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/fichier_mdp.h"
#include "app/interface/interface_resp/saisie_masquee.h"

namespace chariot {

std::int32_t affichageConnexion(Console& c, DossierDonnees& dossier) {
  c.afficher("Entrer le mot de passe responsable : ");
  // The file is read once the answer is complete, so that a password changed meanwhile by another
  // session is the one checked. No stored word is longer than the bound kept here.
  std::string saisi;
  lireMotMasque(c, saisi, LONGUEUR_MAX_SAISIE_MDP);
  int raison = 0;
  const std::int32_t resultat = decodageMDP(dossier, saisi, raison);
  if (resultat == MDP_CORRECT) {
    c.afficher("+--------------------------------------------+\n");
    c.afficher("|| Mot de passe correct, bienvenue patron ! ||\n");
    c.afficher("+--------------------------------------------+\n");
    return MDP_CORRECT;
  }
  if (resultat == MDP_FICHIER_ILLISIBLE) {
    // Said first, so that a till whose account may not read the file does not look broken.
    if (raison != 0) avertirFichierNonOuvert(c, cheminFichier(FichierDonnees::MotDePasse), raison);
    c.afficher("\t Problème ouverture fichier !\n");
    return MDP_FICHIER_ILLISIBLE;
  }
  c.afficher("+--------------------------------------------------+\n");
  c.afficher("|| \tMot de passe incorrect, Au revoir ! \t||\n");
  c.afficher("+--------------------------------------------------+\n");
  return MDP_INCORRECT;
}

}  // namespace chariot
