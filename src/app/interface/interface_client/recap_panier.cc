#include "app/interface/interface_client/recap_panier.h"

#include <cassert>

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

void affiche_recap_panier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                          const IndexArticles& articles, std::span<const float> poids, std::span<const float> volume,
                          std::span<const float> prix, std::span<const std::int32_t> quantite,
                          std::span<const float> cagnotte, float volumeVehicule, float chargeMax, float budget,
                          std::int32_t numClient, std::span<const std::int32_t> numClients, std::int32_t nbClients) {
  // Every warning is kept, however many lines go over a limit.
  Texte avertissements;
  TotauxPanier totaux;

  c.afficher("Récap :\n");
  c.afficher("Réf   Qté   Poids   Vol     PrixU   PoidsTot   VolTot   PrixTot\n");
  for (std::int32_t i = 0; i < nbLignes; ++i) {
    std::int32_t ref = refPanier[indice(i)];
    std::int32_t a = articles.ligne(ref);
    assert(a >= 0 && "a cart line holds only a reference of the article table");
    const float p = poids[indice(a)];
    const float v = volume[indice(a)];
    const float u = prix[indice(a)];
    const std::int32_t q = quantite[indice(i)];
    const ValeursLigne ligne = totaux.ajouter(p, v, u, q);
    c.afficher("%d\t %d\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\t %.2f\n", ref, q, p, v, u, ligne.poids, ligne.volume,
               ligne.montant);

    const float poidsTotal = totaux.poids();
    const float volumeTotal = totaux.volume();
    const float prixTotal = totaux.prix();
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
  c.afficher("Prix total à payer: %.2f euros\n", totaux.prix());
  c.afficher("Cagnotte totale : %.2f euros\n", k);
  c.afficher("Volume utilise : %.2f litres\n", totaux.volume());
  c.afficher("Charge Actuelle: %.2f kg\n", totaux.poids());

  if (!avertissements.vide()) {
    c.afficher("Attention : \n");
    c.afficher("%s", avertissements.contenu());
  }
}

void affiche_recap_panier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes,
                          std::span<const std::int32_t> refArticles, std::span<const float> poids,
                          std::span<const float> volume, std::span<const float> prix,
                          std::span<const std::int32_t> quantite, std::span<const float> cagnotte, float volumeVehicule,
                          float chargeMax, float budget, std::int32_t numClient,
                          std::span<const std::int32_t> numClients, std::int32_t nbClients) {
  affiche_recap_panier(c, refPanier, nbLignes, IndexArticles(refArticles), poids, volume, prix, quantite, cagnotte,
                       volumeVehicule, chargeMax, budget, numClient, numClients, nbClients);
}

}  // namespace chariot
