/*
 * Two loops that differ only in their acceptance test; neither returns a refused value.
 */
#include "app/interface/interface_resp/saisie_resp.h"

#include "app/core_logic/commun/console.h"
#include "app/core_logic/responsable/valeur_article.h"

namespace chariot {

std::int32_t lireEntierEntre(Console& c, std::int32_t min, std::int32_t max, std::string_view relance) {
  std::int32_t v = 0;
  while (!c.lireEntier(v) || v < min || v > max) {
    c.afficher("%s", relance);
    // With bounds 0 and 1, "5 1" has its 5 refused and its 1 dropped, not taken as the retry.
    c.ignorerLigne();
  }
  return v;
}

float lireValeurArticle(Console& c, std::string_view relance) {
  float v = 0;
  while (!c.lireReel(v) || !valeur_article_valide(v)) {
    c.afficher("%s", relance);
    c.ignorerLigne();
  }
  return v;
}

}  // namespace chariot
