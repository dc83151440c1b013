#include "app/interface/interface_client/recap_panier.h"

#include <cassert>

#include "app/core_logic/client/cagnotte.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/produit_somme.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

void affiche_recap_panier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                          std::span<const std::int32_t> refArticles, std::span<const float> poids,
                          std::span<const float> volume, std::span<const float> prix,
                          std::span<const std::int32_t> quantite, std::span<const float> cagnotte,
                          float volumeVehicule, float chargeMax, float budget, std::int32_t numClient,
                          std::span<const std::int32_t> numClients, std::int32_t nbClients) {
  // Every warning is kept, however many lines go over a limit.
  Texte avertissements;
  float poidsTotal = 0;
  float volumeTotal = 0;
  float prixTotal = 0;

  c.afficher("Récap :\n");
  c.afficher("Réf   Qté   Poids   Vol     PrixU   PoidsTot   VolTot   PrixTot\n");
  for (std::int32_t i = 0; i < nbLignes; ++i) {
    std::int32_t ref = refPanier[indice(i)];
    std::int32_t a = trouver_index_article(ref, refArticles, static_cast<std::int32_t>(refArticles.size()));
    assert(a >= 0 && "a cart line holds only a reference of the article table");
    float p = poids[indice(a)];
    float v = volume[indice(a)];
    float u = prix[indice(a)];
    std::int32_t q = quantite[indice(i)];
    float qf = static_cast<float>(q);
    c.afficher("%d\t %d\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\n", ref, q, p, v, u, p * qf, v * qf,
               montant_ligne(u, q));

    poidsTotal = produitSommeReel(p, qf, poidsTotal);
    volumeTotal = produitSommeReel(v, qf, volumeTotal);
    prixTotal = produitSommeReel(u, qf, prixTotal);

    if (poidsTotal > chargeMax) {
      avertissements.ecrire("Dépassement de la charge autorisée de %.2f kg.\n", poidsTotal - chargeMax);
    }
    if (volumeTotal > volumeVehicule) {
      avertissements.ecrire("Dépassement du volume autorisé de %.2f litres.\n", volumeTotal - volumeVehicule);
    }
    if (budget > 0 && prixTotal > budget) {
      avertissements.ecrire("Dépassement du budget autorisé de %.2f euros.\n", prixTotal - budget);
    }
  }

  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  assert(client >= 0 && "the session's client is in the table all session");
  float k = cagnotte[indice(client)];
  c.afficher("Prix total à payer: %.2f euros\n", prixTotal);
  c.afficher("Cagnotte totale : %.2f euros\n", k);
  c.afficher("Volume utilise : %.2f litres\n", volumeTotal);
  c.afficher("Charge Actuelle: %.2f kg\n", poidsTotal);

  if (!avertissements.vide()) {
    c.afficher("Attention : \n");
    c.afficher("%s", avertissements.contenu());
  }
}

}  // namespace chariot
