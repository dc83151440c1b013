#include "app/interface/interface_resp/dialogues_clients.h"

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"
#include "app/interface/interface_resp/saisie_resp.h"

namespace chariot {

void affichUnClient(Console& c, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                    std::span<const std::int32_t> etat, std::int32_t nbClients) {
  c.afficher("\tVeuillez entrer le numéro du client à rechercher\n");
  const std::int32_t cherche = lireNumero(c, "\t Veuillez entrez un numéro valide !\n");
  // The search covers the nbClients rows in use, not the whole capacity of the spans.
  const std::int32_t i = trouver_index_client(cherche, numClient, nbClients);
  if (i < 0) {
    c.afficher("\t Client introuvable\n");
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  c.afficher("\t NumClient\t Cagnotte\t Etat\n");
  c.afficher("\t %d\t\t %.2f\t\t %d\n\n", numClient[k], cagnotte[k], etat[k]);
}

void affichClients(Console& c, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                   std::span<const std::int32_t> etat, std::int32_t nbClients) {
  c.afficher("\t Liste des clients\n");
  c.afficher("\t NumClient\t Cagnotte\t Etat\n");
  // With nbClients at 0 the loop is skipped and just the title, the heads and the closing line
  // appear. The count must not be negative, since the cast would make it a huge bound.
  for (std::size_t k = 0; k < static_cast<std::size_t>(nbClients); ++k) {
    c.afficher("\t %d\t\t %.2f\t\t %d\n\n", numClient[k], cagnotte[k], etat[k]);
  }
  c.afficher("\t Fin de la liste !\n");
}

// `nouveau` is set whether or not the number is taken, so the caller can name it in its own
// message. The row itself is not added here.
bool affichAjoutClient(Console& c, std::span<const std::int32_t> numClient, std::int32_t nbClients,
                       std::int32_t& nouveau) {
  c.afficher("\t Veuillez entrer le numéro du nouveau client\n");
  nouveau = lireNumero(c, "Entrez un numéro valide !\n");
  return trouver_index_client(nouveau, numClient, nbClients) >= 0;
}

namespace {
// Asks for the number of a client to act on; -1 (after telling so) when no row holds it.
std::int32_t demanderClient(Console& c, std::span<const std::int32_t> numClient, std::int32_t nbClients) {
  c.afficher("\tEntrez le numéro du client : ");
  const std::int32_t cherche = lireNumero(c, "\t Entrez une valeur valide ! \n");
  const std::int32_t i = trouver_index_client(cherche, numClient, nbClients);
  if (i < 0) c.afficher("\t Le client %d n'a pas été trouvé. \n", cherche);
  return i;
}

constexpr std::string_view RELANCE_CHOIX = "\t Veuillez entrer un choix valide ! \n";

// Sets the card state of the first row of `numero`, with its note. The row was just found: the
// change applies.
void changerEtat(JournalClients& journal, std::span<const std::int32_t> numClient, std::span<std::int32_t> etat,
                 std::int32_t nbClients, std::int32_t numero, std::int32_t nouvelEtat) {
  static_cast<void>(journal.noterEtAppliquerEtatCarte(numero, nouvelEtat, numClient, etat, nbClients));
}
}  // namespace

void affichModifClient(Console& c, std::span<std::int32_t> numClient, std::span<std::int32_t> etat,
                       std::int32_t nbClients, JournalClients& journal) {
  const std::int32_t i = demanderClient(c, numClient, nbClients);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  if (etat[k] == 0) {
    c.afficher("\t La cagnotte du client n'est pas suspendu, voulez-vous le suspendre ?\n ( Oui = 0 / Non = 1 )\n ");
    if (lireOuiNon(c, RELANCE_CHOIX) == OUI) {
      changerEtat(journal, numClient, etat, nbClients, numClient[k], 1);
      c.afficher("\t La cagnotte est maintenant suspendu\n");
      return;
    }
  } else {
    c.afficher("\t La cagnotte du client %d est suspendue, voulez-vous l'activer à nouveau ?\n ( Oui = 0 / Non = 1 )\n",
               numClient[k]);
    if (lireOuiNon(c, RELANCE_CHOIX) == OUI) {
      changerEtat(journal, numClient, etat, nbClients, numClient[k], 0);
      c.afficher("\t La cagnotte n'est plus suspendu\n");
      return;
    }
  }
  c.afficher("\t La cagnotte n'a pas été changé. Au revoir ! \n");
}

void suppressionClient(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                       std::span<std::int32_t> etat, std::int32_t& nbClients, JournalClients& journal) {
  const std::int32_t i = demanderClient(c, numClient, nbClients);
  if (i < 0) return;
  const std::int32_t numero = numClient[static_cast<std::size_t>(i)];
  c.afficher("\tÊtes-vous sur de vouloir supprimer ce client ? ( Oui = 0 / Non = 1 )\n");
  if (lireOuiNon(c, RELANCE_CHOIX) == NON) {
    c.afficher("\t Le client %d n'a pas été supprimé.\n", numero);
    return;
  }
  // The row was just found: the deletion applies.
  static_cast<void>(
      journal.noterEtAppliquer(ChangementClient::suppression(numero), numClient, cagnotte, etat, nbClients, CAPACITE));
  c.afficher("Le client %d a été supprimé.\n", numero);
}

}  // namespace chariot
