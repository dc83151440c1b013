#include "app/core_logic/responsable/operations_clients.h"

#include "app/core_logic/commun/console.h"
#include "app/interface/interface_resp/dialogues_clients.h"

namespace chariot {

void ajouterClient(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                   std::span<std::int32_t> etat, std::int32_t& nbClients, std::int32_t capacite,
                   JournalClients& journal) {
  std::int32_t nouveau = 0;
  // Whether the number is taken the table decides again, a full table first, as for the articles,
  // so that only one refusal is ever printed.
  static_cast<void>(affichAjoutClient(c, numClient, nbClients, nouveau));
  switch (journal.noterEtAppliquer(ChangementClient::ajout(nouveau), numClient, cagnotte, etat, nbClients, capacite)) {
    case Application::Appliquee:
    case Application::Absente:
      return;
    case Application::TablePleine:
      c.signaler("Tableau plein !");
      return;
    case Application::DejaPresente:
      c.signaler("\t /!/ Client déjà existant. /!/\n");
      return;
  }
}

}  // namespace chariot
