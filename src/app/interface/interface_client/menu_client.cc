#include "app/interface/interface_client/menu_client.h"

#include "app/core_logic/commun/console.h"
#include "app/interface/commun/session.h"

namespace chariot {

namespace {
// The choices of the client menu, each with its line of the screen, in the screen's order. Choice
// 0 has no line: it is accepted, and does nothing.
struct ChoixMenu {
  std::int32_t numero;
  Format<> ligne;
};
constexpr ChoixMenu CHOIX[] = {
    {1, "||\t1 : Afficher le récapitulatif du panier.\t \t||\n"},
    {2, "||\t2 : Afficher les articles disponibles.\t\t\t||\n"},
    {3, "||\t3 : Ajouter un article au panier.   \t\t\t||\n"},
    {4, "||\t4 : Supprimer un article du panier. \t\t\t||\n"},
    {5, "||\t5 : Modifier la quantité d'un article du panier. \t||\n"},
    {6, "||\t6 : Réinitialiser le panier.\t\t\t\t||\n"},
    {9, "||\t9 : Quitter.\t\t\t\t\t\t||\n"},
};
constexpr std::int32_t CHOIX_SANS_LIGNE = 0;

bool choixValide(std::int32_t choix) {
  if (choix == CHOIX_SANS_LIGNE) return true;
  for (const ChoixMenu& k : CHOIX) {
    if (k.numero == choix) return true;
  }
  return false;
}
}  // namespace

void affiche_client(Console& c) {
  affiche_bonjour(c);
  for (const ChoixMenu& k : CHOIX) c.afficher(k.ligne);
  c.afficher("+----------------------------------------------------------------+\n");
}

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
