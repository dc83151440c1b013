#include "app/interface/interface_client/operations_panier.h"

#include <cassert>

#include "app/core_logic/client/cagnotte.h"
#include "app/core_logic/client/lecture_nombres.h"
#include "app/core_logic/client/panier_fini.h"
#include "app/core_logic/client/recherche.h"
#include "app/core_logic/client/retrait_panier.h"
#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"
#include "app/interface/interface_client/recap_panier.h"

namespace chariot {

namespace {
// Reads references until one stands on a line of the cart; returns it.
std::int32_t lireReferenceDuPanier(Console& c, std::span<const std::int32_t> refPanier, std::int32_t nbLignes) {
  std::int32_t ref = 0;
  verifInt(c, ref);
  // The search covers only the first nbLignes entries, so what lies in the array beyond the cart's
  // end is not accepted. On an empty cart no answer could end this loop, which is why callers test
  // panierVide first.
  while (trouver_index_article(ref, refPanier, nbLignes) < 0) {
    c.signaler(enRouge<"ERREUR : Article non trouvé dans le panier. Veuillez entrer une référence valide :", " ">);
    verifInt(c, ref);
  }
  return ref;
}

// No reference can be on an empty cart: the dialogues go back to the menu instead of asking.
bool panierVide(Console& c, std::int32_t nbLignes) {
  if (nbLignes > 0) return false;
  c.signaler(enRouge<"ERREUR : Le panier est vide.", "\n">);
  return true;
}

// A value past what a float holds would be saved as "inf", which the client file cannot load
// back: the change is refused whole and the cart stays as it was.
bool resteFini(Console& c, std::span<const std::int32_t> refPanier, std::span<const std::int32_t> quantite,
               std::int32_t nbLignes, LigneEnVue enVue, std::span<const std::int32_t> refArticles,
               std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
               float cagnotte) {
  // The arrays still hold the old cart here; enVue carries the line as it would be, so a refusal
  // has nothing to undo.
  if (panier_reste_fini(refPanier, quantite, nbLignes, enVue, refArticles, poids, volume, prix, cagnotte)) {
    return true;
  }
  c.signaler(enRouge<"ERREUR : Quantité trop grande. Le panier n'a pas été modifié.", "\n">);
  return false;
}
}  // namespace

void ajouter_article_au_panier(Console& c, std::int32_t numClient, std::span<const std::int32_t> refArticles,
                               std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
                               std::span<const std::int32_t> numClients, std::span<float> cagnotte,
                               std::int32_t nbArticles, std::int32_t nbClients, std::span<std::int32_t> refPanier,
                               std::span<std::int32_t> quantite, std::int32_t& nbLignes, float volumeVehicule,
                               float chargeMax, float budget, JournalCagnotte& journal) {
  if (nbLignes >= CAPACITE) {
    c.signaler(enRouge<"ERREUR : Le panier est plein (%d lignes).", "\n">, CAPACITE);
    return;
  }
  // No reference could ever be found: back to the menu instead of asking.
  if (nbArticles <= 0) {
    c.signaler(enRouge<"ERREUR : Aucun article disponible.", "\n">);
    return;
  }

  c.afficher("Entrez la référence de l'article : ");
  std::int32_t ref = 0;
  verifInt(c, ref);
  std::int32_t article = trouver_index_article(ref, refArticles, nbArticles);
  while (article < 0) {
    c.signaler(enRouge<"ERREUR : Article non trouvé. Veuillez entrer une référence valide :", " ">);
    verifInt(c, ref);
    article = trouver_index_article(ref, refArticles, nbArticles);
  }
  c.afficher("Entrez la quantité : ");
  std::int32_t q = 0;
  verifInt(c, q);

  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  assert(client >= 0 && "the session's client is in the table all session");
  const MouvementCagnotte credit = MouvementCagnotte::credit(montant_ligne(prix[indice(article)], q));
  if (!resteFini(c, refPanier, quantite, nbLignes + 1, {nbLignes, ref, q}, refArticles, poids, volume, prix,
                 credit.appliqueA(cagnotte[indice(client)]))) {
    return;
  }
  journal.appliquer(cagnotte[indice(client)], credit);
  refPanier[indice(nbLignes)] = ref;
  quantite[indice(nbLignes)] = q;
  ++nbLignes;

  c.afficher("Contenu du panier : ");
  for (std::int32_t i = 0; i < nbLignes; ++i) c.afficher("%d ", refPanier[indice(i)]);
  c.afficher("\n");

  affiche_recap_panier(c, refPanier, nbLignes, refArticles, poids, volume, prix, quantite, cagnotte, volumeVehicule,
                       chargeMax, budget, numClient, numClients, nbClients);
}

void supprimer_article_du_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                                 std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                                 std::span<const std::int32_t> numClients, std::int32_t nbClients,
                                 std::span<const std::int32_t> refArticles, std::span<const float> prix,
                                 JournalCagnotte& journal) {
  // Has to come before the question: with no line in the cart, no reference would ever be
  // accepted.
  if (panierVide(c, nbLignes)) return;
  c.afficher("Entrez la référence de l'article à supprimer : ");
  std::int32_t ref = lireReferenceDuPanier(c, refPanier, nbLignes);
  // Lowers nbLignes through its reference, and moves the kitty and the journal along with the
  // cart.
  supprimer_article(refPanier, quantite, nbLignes, ref, numClient, numClients, nbClients, refArticles, prix, cagnotte,
                    journal);
  c.afficher(enVert<"Article supprimé du panier avec succès.">);
}

void modifier_quantite_article_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                                      std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                                      std::span<const float> prix, std::span<const std::int32_t> refArticles,
                                      std::int32_t nbClients, std::span<const std::int32_t> numClients,
                                      std::span<const float> poids, std::span<const float> volume,
                                      JournalCagnotte& journal) {
  if (panierVide(c, nbLignes)) return;
  c.afficher("Entrez la référence de l'article : ");
  std::int32_t ref = lireReferenceDuPanier(c, refPanier, nbLignes);
  c.afficher("Entrez la quantité : ");
  std::int32_t nouvelle = 0;
  verifInt(c, nouvelle);

  const std::int32_t article = article_de_ligne(ref, refArticles);
  std::int32_t client = trouver_index_client(numClient, numClients, nbClients);
  std::int32_t ligne = trouver_index_article(ref, refPanier, nbLignes);
  assert(client >= 0 && "the session's client is in the table all session");
  assert(article >= 0 && "a cart line holds only a reference of the article table");
  const MouvementCagnotte ecart =
      MouvementCagnotte::changementDeQuantite(prix[indice(article)], quantite[indice(ligne)], nouvelle);
  if (!resteFini(c, refPanier, quantite, nbLignes, {ligne, ref, nouvelle}, refArticles, poids, volume, prix,
                 ecart.appliqueA(cagnotte[indice(client)]))) {
    return;
  }
  journal.appliquer(cagnotte[indice(client)], ecart);
  quantite[indice(ligne)] = nouvelle;
  c.afficher(enVert<"Quantité modifiée avec succès.">);
}

void reinitialiser_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                          std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                          std::span<const std::int32_t> numClients, std::int32_t nbClients,
                          std::span<const std::int32_t> refArticles, std::span<const float> prix,
                          JournalCagnotte& journal) {
  // The loop relies on supprimer_article lowering nbLignes at each pass. Asking for the reference
  // at index 0 makes the first line the one removed, even when the same reference stands again
  // further down. An empty cart skips the loop and still gets the success message.
  while (nbLignes > 0) {
    supprimer_article(refPanier, quantite, nbLignes, refPanier[0], numClient, numClients, nbClients, refArticles, prix,
                      cagnotte, journal);
  }
  c.afficher(enVert<"Le panier a été réinitialisé avec succès.">);
}

}  // namespace chariot
