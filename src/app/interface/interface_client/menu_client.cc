/*
 * Prints the client menu and reads until the answer is one of the accepted choices, so the caller
 * can switch on the number without checking it.
 */
#include "app/interface/interface_client/menu_client.h"

#include "app/core_logic/commun/console.h"
#include "app/interface/commun/session.h"

namespace chariot {

void affiche_client(Console& c) {
  affiche_bonjour(c);
  c.afficher("||\t1 : Afficher le récapitulatif du panier.\t \t||\n");
  c.afficher("||\t2 : Afficher les articles disponibles.\t\t\t||\n");
  c.afficher("||\t3 : Ajouter un article au panier.   \t\t\t||\n");
  c.afficher("||\t4 : Supprimer un article du panier. \t\t\t||\n");
  c.afficher("||\t5 : Modifier la quantité d'un article du panier. \t||\n");
  c.afficher("||\t6 : Réinitialiser le panier.\t\t\t\t||\n");
  c.afficher("||\t9 : Quitter.\t\t\t\t\t\t||\n");
  c.afficher("+----------------------------------------------------------------+\n");
}

namespace {
// 7 and 8 fall in the gap and are refused, like negative numbers and 10 upwards.
bool choixValide(std::int32_t choix) { return (choix >= 0 && choix <= 6) || choix == 9; }
}  // namespace

void menu_client(Console& c, std::int32_t& choix) {
  affiche_client(c);
  c.afficher("Vous choisissez: ");
  // The range is tested only once a number has been read, so a failed reading never judges an old
  // value of choix.
  while (!c.lireEntier(choix) || !choixValide(choix)) {
    c.ignorerLigne();
    c.signaler(enRouge<"ERREUR : Veuillez entrer un choix valide :", " ">);
  }
}

}  // namespace chariot
