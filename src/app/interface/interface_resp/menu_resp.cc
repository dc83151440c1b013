/*
 * Draws the manager menu and turns the typed answer into a choice number, which the caller then
 * acts on. The screen is printed again after each refused entry.
 */
#include "app/interface/interface_resp/menu_resp.h"

#include "app/core_logic/commun/console.h"
#include "app/interface/commun/session.h"

namespace chariot {

void affiche_resp(Console& c) {
  affiche_bonjour(c);
  c.afficher("||\t1 : Afficher les articles\t\t\t\t||\n");
  c.afficher("||\t2 : Afficher un article\t\t\t\t\t||\n");
  c.afficher("||\t3 : Afficher un client\t\t\t\t\t||\n");
  c.afficher("||\t4 : Afficher les clients\t\t\t\t||\n");
  c.afficher("||\t5 : Ajouter un article\t\t\t\t\t||\n");
  c.afficher("||\t6 : Supprimer un article\t\t\t\t||\n");
  c.afficher("||\t7 : Modifier un article\t\t\t\t\t||\n");
  c.afficher("||\t8 : Ajouter un client\t\t\t\t\t||\n");
  c.afficher("||\t9 : Modifier le statut du client\t\t\t||\n");
  c.afficher("||\t10 : Supprimer un client\t\t\t\t||\n");
  c.afficher("||\t11 : Modifier le mot de passe\t\t\t\t||\n");
  c.afficher("||\t12 : Quittez.\t\t\t\t\t\t||\n");
  c.afficher("+----------------------------------------------------------------+\n");
}

void menu_resp(Console& c, std::int32_t& choix) {
  affiche_resp(c);
  c.afficher("Vous choisissez: ");
  std::int32_t lu = 0;
  // The bounds are tested only if an integer was read. So 12 and 0 pass, while 13 or a word is
  // refused.
  while (!c.lireEntier(lu) || lu < 0 || lu > 12) {
    // Without this, the entry "13 5" would be refused for 13, then 5 would be taken as the choice.
    c.ignorerLigne();
    affiche_resp(c);
    c.afficher("Veuillez entrer un choix valide : ");
  }
  choix = lu;
}

}  // namespace chariot
