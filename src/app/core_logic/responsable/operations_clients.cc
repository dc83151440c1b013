#include "app/core_logic/responsable/operations_clients.h"

#include "app/interface/interface_resp/dialogues_clients.h"

namespace chariot {

void ajouterClient(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                   std::span<std::int32_t> etat, std::int32_t& nbClients, std::int32_t capacite,
                   JournalTable& journal) {
  std::int32_t nouveau = 0;
  const bool existant = affichAjoutClient(c, numClient, nbClients, nouveau);
  // As for the articles: a full table is told first, so only one refusal is ever printed.
  if (nbClients >= capacite) {
    c.signaler("Tableau plein !");
    return;
  }
  if (existant) {
    c.signaler("\t /!/ Client déjà existant. /!/\n");
    return;
  }
  const auto k = static_cast<std::size_t>(nbClients);
  numClient[k] = nouveau;
  cagnotte[k] = 0;
  etat[k] = 0;
  ++nbClients;
  journal.noterAjout({Operation::Ajout, true, nouveau, 0, 0, 0, 0});
}

void retirerClient(std::span<std::int32_t> numClient, std::span<float> cagnotte, std::span<std::int32_t> etat,
                   std::int32_t& nbClients, std::int32_t index) {
  for (auto j = static_cast<std::size_t>(index); j + 1 < static_cast<std::size_t>(nbClients); ++j) {
    numClient[j] = numClient[j + 1];
    cagnotte[j] = cagnotte[j + 1];
    etat[j] = etat[j + 1];
  }
  --nbClients;
}

}  // namespace chariot
