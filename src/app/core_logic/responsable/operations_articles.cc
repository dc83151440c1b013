#include "app/core_logic/responsable/operations_articles.h"

#include <algorithm>

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/responsable/recherche_ref_article.h"
#include "app/interface/interface_resp/dialogues_articles.h"

namespace chariot {

std::int32_t ajouterArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids,
                            std::span<float> volume, std::span<float> prix, std::int32_t& nbArticles,
                            std::int32_t capacite, std::int32_t refNouveau, float poidsNouveau,
                            float volumeNouveau, float prixNouveau, JournalTable& journal) {
  // The whole dialogue comes first: on a full table the manager learns it after answering.
  affichAjoutArticle(c, refNouveau, poidsNouveau, volumeNouveau, prixNouveau, ref, nbArticles);
  if (nbArticles >= capacite) {
    c.signaler("Tableau plein !");
    return TABLE_PLEINE;
  }
  if (trouver_index_article(refNouveau, ref, nbArticles) >= 0) {
    c.signaler("\t /!/ Article déjà existant. /!/ \n");
    return ARTICLE_EXISTANT;
  }
  const auto k = static_cast<std::size_t>(nbArticles);
  ref[k] = refNouveau;
  poids[k] = poidsNouveau;
  volume[k] = volumeNouveau;
  prix[k] = prixNouveau;
  ++nbArticles;
  journal.noterAjout({Operation::Ajout, true, refNouveau, poidsNouveau, volumeNouveau, prixNouveau, 0});
  return ARTICLE_AJOUTE;
}

void supprimerArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                      std::span<float> prix, std::int32_t& nbArticles, JournalTable& journal) {
  std::int32_t refSupprimee = 0;
  affichSupprimerArticle(c, refSupprimee);
  std::int32_t i = -1;
  rechercheRefArticle(c, ref, refSupprimee, i, nbArticles);
  if (i < 0) return;
  journal.noterSuppression(refSupprimee);
  retirerArticle(ref, poids, volume, prix, nbArticles, i);
}

void retirerArticle(std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                    std::span<float> prix, std::int32_t& nbArticles, std::int32_t index) {
  // The rows below move up one, each column as one block.
  const auto debut = static_cast<std::ptrdiff_t>(index) + 1;
  const auto fin = static_cast<std::ptrdiff_t>(nbArticles);
  auto remonter = [&](auto colonne) {
    std::copy(colonne.begin() + debut, colonne.begin() + fin, colonne.begin() + debut - 1);
  };
  remonter(ref);
  remonter(poids);
  remonter(volume);
  remonter(prix);
  --nbArticles;
}

void modifierArticle(Console& c, std::span<std::int32_t> ref, std::span<float> poids, std::span<float> volume,
                     std::span<float> prix, std::int32_t nbArticles, JournalTable& journal) {
  std::int32_t refModifiee = 0;
  float nouveauPoids = 0, nouveauVolume = 0, nouveauPrix = 0;
  affichModifierArticle(c, refModifiee, nouveauPoids, nouveauVolume, nouveauPrix);
  std::int32_t i = -1;
  rechercheRefArticle(c, ref, refModifiee, i, nbArticles);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  poids[k] = nouveauPoids;
  volume[k] = nouveauVolume;
  prix[k] = nouveauPrix;
  journal.noterModification({Operation::Modification, true, refModifiee, nouveauPoids, nouveauVolume, nouveauPrix, 0});
}

}  // namespace chariot
