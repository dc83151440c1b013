/*
 * Moves articles between the text file and four parallel columns, where one index is one article.
 * Loading parses each row into a temporary struct before copying it out; saving formats all rows
 * in memory, then replaces the file in one call.
 */
#include "app/core_logic/responsable/fichier_articles.h"

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

namespace {
struct LigneArticle {
  std::int32_t ref;
  float poids, volume, prix;
};

// A failure on the reference is passed on as it is, but once a reference has been read, any
// missing real makes the row Non, even at the end of the file.
Lu lireLigneArticle(Lecteur& l, LigneArticle& a) {
  Lu r = l.lireEntier(a.ref);
  if (r != Lu::Oui) return r;
  if (l.lireReel(a.poids) != Lu::Oui || l.lireReel(a.volume) != Lu::Oui || l.lireReel(a.prix) != Lu::Oui) {
    return Lu::Non;
  }
  return Lu::Oui;
}
}  // namespace

std::int32_t chargementArticles(Console& c, const VerrouTenu& v, std::span<std::int32_t> ref, std::span<float> poids,
                                std::span<float> volume, std::span<float> prix, std::int32_t capacite, Lecture& lecture,
                                Avis avis) {
  return chargerTable<LigneArticle>(
      c, v, FichierDonnees::Articles, capacite, lecture, lireLigneArticle,
      [&](std::int32_t i, const LigneArticle& a) {
        auto k = static_cast<std::size_t>(i);
        ref[k] = a.ref;
        poids[k] = a.poids;
        volume[k] = a.volume;
        prix[k] = a.prix;
      },
      avis);
}

std::int32_t sauvegardArticles(Console& c, const VerrouTenu& v, std::span<const std::int32_t> ref,
                               std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
                               std::int32_t nbArticles) {
  Texte contenu;
  // nbArticles must not be negative: the cast would turn it into a huge bound.
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbArticles); ++i) {
    // Only two decimals survive a save: a weight of 1.236 is reloaded as 1.24.
    contenu.ecrire("\t %d\t  %.2f\t %.2f\t %.2f\n", ref[i], poids[i], volume[i], prix[i]);
  }
  const ResultatEcriture r = ecrireFichier(v, FichierDonnees::Articles, contenu.contenu(), 0666);
  const bool ecrit =
      rendreCompteEcriture(c, FichierDonnees::Articles, r, [&](int) { c.signaler("\n Problème ouverture ficher\n"); });
  return ecrit ? SAUVEGARDE_FAITE : SAUVEGARDE_IMPOSSIBLE;
}

}  // namespace chariot
