#include "app/core_logic/client/retrait_panier.h"

#include <cassert>

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

void supprimer_article(std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite, std::int32_t& nbLignes,
                       std::int32_t ref, std::int32_t numClient, std::span<const std::int32_t> numClients,
                       std::int32_t nbClients, std::span<const std::int32_t> refArticles, std::span<const float> prix,
                       std::span<float> cagnotte, JournalCagnotte& journal) {
  const std::int32_t article = article_de_ligne(ref, refArticles);
  std::int32_t ligne = trouver_index_article(ref, refPanier, nbLignes);
  assert(ligne >= 0 && "both callers hand only a reference of the cart");
  assert(article >= 0 && "a cart line holds only a reference of the article table");
  std::int32_t quantiteRetiree = quantite[indice(ligne)];

  fermerTrou(ligne, nbLignes, refPanier, quantite);

  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  assert(client >= 0 && "the session's client is in the table all session");
  journal.appliquer(cagnotte[indice(client)],
                    MouvementCagnotte::debit(montant_ligne(prix[indice(article)], quantiteRetiree)));
}

}  // namespace chariot
