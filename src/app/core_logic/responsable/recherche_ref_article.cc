/*
 * Delegates the lookup to trouver_index_article and adds the error message on a miss; the negative
 * index stays in `index` for the caller to test.
 */
#include "app/core_logic/responsable/recherche_ref_article.h"

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

void rechercheRefArticle(Console& c, std::span<const std::int32_t> ref, std::int32_t refCherchee, std::int32_t& index,
                         std::int32_t nbArticles) {
  index = trouver_index_article(refCherchee, ref, nbArticles);
  if (index < 0) c.signaler("\t Article non trouvé.\n");
}

}  // namespace chariot
