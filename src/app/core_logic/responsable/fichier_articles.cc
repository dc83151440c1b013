#include "app/core_logic/responsable/fichier_articles.h"

#include "app/core_logic/commun/chargement.h"
#include "app/core_logic/commun/ecriture_atomique.h"

namespace chariot {

namespace {
struct LigneArticle {
  std::int32_t ref;
  float poids, volume, prix;
};

Lu lireLigneArticle(Lecteur& l, LigneArticle& a) {
  Lu r = l.lireEntier(a.ref);
  if (r != Lu::Oui) return r;
  if (l.lireReel(a.poids) != Lu::Oui || l.lireReel(a.volume) != Lu::Oui || l.lireReel(a.prix) != Lu::Oui) {
    return Lu::Non;
  }
  return Lu::Oui;
}
}  // namespace

std::int32_t chargementArticles(Console& c, std::span<std::int32_t> ref, std::span<float> poids,
                                std::span<float> volume, std::span<float> prix, std::int32_t capacite,
                                Lecture& lecture, Avis avis) {
  return chargerTable<LigneArticle>(c, FICHIER_ARTICLES, capacite, lecture, lireLigneArticle,
                                    [&](std::int32_t i, const LigneArticle& a) {
                                      auto k = static_cast<std::size_t>(i);
                                      ref[k] = a.ref;
                                      poids[k] = a.poids;
                                      volume[k] = a.volume;
                                      prix[k] = a.prix;
                                    },
                                    avis);
}

std::int32_t sauvegardArticles(Console& c, std::span<const std::int32_t> ref, std::span<const float> poids,
                               std::span<const float> volume, std::span<const float> prix,
                               std::int32_t nbArticles) {
  Texte contenu;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nbArticles); ++i) {
    contenu.ecrire("\t %d\t  %.2f\t %.2f\t %.2f\n", ref[i], poids[i], volume[i], prix[i]);
  }
  BilanEcriture bilan;
  if (ecrireAtomiquement(FICHIER_ARTICLES, contenu.contenu(), 0666, disqueReel(), &bilan) != 0) {
    c.signaler("\n Problème ouverture ficher\n");
    return SAUVEGARDE_IMPOSSIBLE;
  }
  if (!bilan.dossierSynchronise) avertirDossierNonSynchronise(c, FICHIER_ARTICLES);
  return SAUVEGARDE_FAITE;
}

}  // namespace chariot
