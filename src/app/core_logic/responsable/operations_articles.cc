#include "app/core_logic/responsable/operations_articles.h"

#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/recherche_ref_article.h"
#include "app/interface/interface_resp/dialogues_articles.h"

namespace chariot {

std::int32_t ajouterArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                            std::span<float> prix, std::int32_t& nbArticles, std::int32_t capacite,
                            std::int32_t refNouveau, float poidsNouveau, float volumeNouveau, float prixNouveau,
                            JournalArticles& journal) {
  // The whole dialogue comes first: on a full table the manager learns it after answering.
  affichAjoutArticle(c, refNouveau, poidsNouveau, volumeNouveau, prixNouveau, ref, nbArticles);
  switch (journal.noterEtAppliquer(ChangementArticle::ajout(refNouveau, poidsNouveau, volumeNouveau, prixNouveau), ref,
                                   poids, volume, prix, nbArticles, capacite)) {
    case Application::Appliquee:
      return ARTICLE_AJOUTE;
    case Application::DejaPresente:
      c.signaler("\t /!/ Article déjà existant. /!/ \n");
      return ARTICLE_EXISTANT;
    case Application::TablePleine:
    case Application::Absente:
      break;
  }
  c.signaler("Tableau plein !");
  return TABLE_PLEINE;
}

void supprimerArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                      std::span<float> prix, std::int32_t& nbArticles, JournalArticles& journal) {
  std::int32_t refSupprimee = 0;
  affichSupprimerArticle(c, refSupprimee);
  std::int32_t i = -1;
  rechercheRefArticle(c, ref, refSupprimee, i, nbArticles);
  if (i < 0) return;
  // The reference was just found: the deletion applies.
  static_cast<void>(journal.noterEtAppliquer(ChangementArticle::suppression(refSupprimee), ref, poids, volume, prix,
                                             nbArticles, CAPACITE));
}

void modifierArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                     std::span<float> prix, std::int32_t nbArticles, JournalArticles& journal) {
  std::int32_t refModifiee = 0;
  float nouveauPoids = 0, nouveauVolume = 0, nouveauPrix = 0;
  affichModifierArticle(c, refModifiee, nouveauPoids, nouveauVolume, nouveauPrix);
  std::int32_t i = -1;
  rechercheRefArticle(c, ref, refModifiee, i, nbArticles);
  if (i < 0) return;
  // A modification adds no row: the count is lent by value.
  std::int32_t n = nbArticles;
  // The reference was just found: the modification applies.
  static_cast<void>(
      journal.noterEtAppliquer(ChangementArticle::modification(refModifiee, nouveauPoids, nouveauVolume, nouveauPrix),
                               ref, poids, volume, prix, n, CAPACITE));
}

}  // namespace chariot
