#include "app/core_logic/responsable/fichier_articles.h"

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/format.h"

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

std::int32_t chargementArticles(Console& c, LectureDossier& l, std::span<std::int32_t> ref, std::span<float> poids,
                                std::span<float> volume, std::span<float> prix, std::int32_t capacite, Avis avis) {
  return chargerTable<LigneArticle>(
      c, l, FichierDonnees::Articles, capacite, lireLigneArticle,
      [&](std::int32_t i, const LigneArticle& a) {
        auto k = static_cast<std::size_t>(i);
        ref[k] = a.ref;
        poids[k] = a.poids;
        volume[k] = a.volume;
        prix[k] = a.prix;
      },
      avis);
}

bool relireArticles(Console& c, LectureDossier& l, TableArticles& a) {
  return relireTable(l, FichierDonnees::Articles, a.nbArticles, [&](Avis avis) {
    return chargementArticles(c, l, a.ref, a.poids, a.volume, a.prix, CAPACITE, avis);
  });
}

void sauvegardArticles(Texte& fichier, std::span<const std::int32_t> ref, std::span<const float> poids,
                       std::span<const float> volume, std::span<const float> prix, std::int32_t nbArticles) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbArticles); ++i) {
    fichier.ecrire("\t %d\t  %.2f\t %.2f\t %.2f\n", ref[i], poids[i], volume[i], prix[i]);
  }
}

SauvegardeArticles::SauvegardeArticles(Changements changements)
    : FichierASauver(FichierDonnees::Articles, 0666), changements_(std::move(changements)) {}

bool SauvegardeArticles::relire(Console& c, LectureDossier& l) { return relireArticles(c, l, table_); }

bool SauvegardeArticles::fusionner(Console& c, Texte& contenu) {
  if (!changements_(c, table_)) return false;
  sauvegardArticles(contenu, table_.ref, table_.poids, table_.volume, table_.prix, table_.nbArticles);
  return true;
}

void SauvegardeArticles::direEchec(Console& c, int) const { c.signaler("\n Problème ouverture ficher\n"); }

}  // namespace chariot
