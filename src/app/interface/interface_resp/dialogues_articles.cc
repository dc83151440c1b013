/*
 * Puts the manager's article questions on the console and collects the answers through lireNumero
 * and lireValeurArticle, each call given the message for a refused entry. No table is changed
 * here: the columns come in as read-only spans, and the answers leave through reference parameters
 * for the caller to act on. Two of the dialogues search the reference column, one to show a row
 * and the other to stop early. Answers are consumed in the order of the questions, so swapping two
 * questions changes what input typed ahead means.
 */
#include "app/interface/interface_resp/dialogues_articles.h"

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"
#include "app/interface/interface_resp/saisie_resp.h"

namespace chariot {

void affichUnArticle(Console& c, std::span<const std::int32_t> ref, std::span<const float> poids,
                     std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles) {
  c.afficher("\tQuelle est la référence de l'article à rechercher ?\n");
  const std::int32_t cherchee = lireNumero(c, "\tEntrez une référence valide\n");
  const std::int32_t i = trouver_index_article(cherchee, ref, nbArticles);
  // Tested before the cast below: a negative index turned into std::size_t would become a huge
  // subscript.
  if (i < 0) {
    c.afficher("\t Article introuvable\n");
    return;
  }
  // The columns are parallel, so the same k in the four spans describes one article.
  const auto k = static_cast<std::size_t>(i);
  c.afficher("\t Ref\t Poids\t Volume\t Prix\n");
  c.afficher("\t %d\t %.2f\t %.2f\t  %.2f\n\n", ref[k], poids[k], volume[k], prix[k]);
}

// On a reference already taken, the function returns with refNouveau set and the three other
// outputs as the caller left them. The caller must therefore settle the duplicate before it uses
// them.
void affichAjoutArticle(Console& c, std::int32_t& refNouveau, float& poidsNouveau, float& volumeNouveau,
                        float& prixNouveau, std::span<const std::int32_t> ref, std::int32_t nbArticles) {
  c.afficher("\t Entrez la ref du nouveau produit\n");
  refNouveau = lireNumero(c, "\t Veuillez entrer une référence valide.\n");
  // A reference already taken needs no more answers: the operation refuses it.
  if (trouver_index_article(refNouveau, ref, nbArticles) >= 0) return;
  c.afficher("\t Entrez le poids du nouveau produit\n");
  poidsNouveau = lireValeurArticle(c, "\t Veuillez entrer un poids valide.\n");
  c.afficher("\t Entrez le volume du nouveau produit\n");
  volumeNouveau = lireValeurArticle(c, "\t Veuillez entrer un volume valide.\n");
  c.afficher("\t Entrez le prix du nouveau produit\n");
  prixNouveau = lireValeurArticle(c, "\t Veuillez entrer un prix valide.\n");
}

void affichSupprimerArticle(Console& c, std::int32_t& refSupprimee) {
  c.afficher("\t Quelle est la référence de l'article que vous voulez supprimer ?\n");
  refSupprimee = lireNumero(c, "\t Veuillez entrer une référence valide.\n");
}

// It receives no table, so it cannot tell whether the reference exists: all four outputs are set
// on return, even for an unknown article.
void affichModifierArticle(Console& c, std::int32_t& refModifiee, float& nouveauPoids, float& nouveauVolume,
                           float& nouveauPrix) {
  c.afficher("\t Quelle est la référence de l'article que vous voulez modifier ?\n");
  refModifiee = lireNumero(c, "\t Veuillez entrer une référence correcte !\n");
  c.afficher("\t Quel est le nouveau poids à entrer ?\n");
  nouveauPoids = lireValeurArticle(c, "\t Veuillez entrer un poids correct !\n");
  c.afficher("\t Quel est le nouveau volume à entrer ?\n");
  nouveauVolume = lireValeurArticle(c, "\t Veuillez entrer un volume correct !\n");
  c.afficher("\t Quel est le nouveau prix à entrer ?\n");
  nouveauPrix = lireValeurArticle(c, "\t Veuillez entrer un prix correct !\n");
}

}  // namespace chariot
