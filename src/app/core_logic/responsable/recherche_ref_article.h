// Finding an article by reference, telling the manager when it is not there.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

class Console;

// Sets `index` to the first of rows 0 to nbArticles-1 whose reference is `ref`, printing nothing;
// when there is none, writes the article-not-found message on standard error and sets `index` to
// -1.
void rechercheRefArticle(Console& c, std::span<const std::int32_t> ref, std::int32_t refCherchee, std::int32_t& index,
                         std::int32_t nbArticles);

}  // namespace chariot
