// Taking one line out of the cart, shared by the removal dialogue and the clearing of the cart.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/client/journal_cagnotte.h"

namespace chariot {

// Removes the first cart line holding `ref` (which must stand on a line of the cart): the lines
// after it move down one place, in order, and nbLignes falls by 1. Then the kitty of client
// `numClient` (who must be among the nbClients rows of `numClients`: the session's client is) is
// debited 0.1 × (unit price × the removed quantity), the price being that of the first article row
// holding `ref` (the article columns are searched whole: every cart reference stands among their
// filled rows).
// The debit is noted in `journal`. Prints nothing.
void supprimer_article(std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite, std::int32_t& nbLignes,
                       std::int32_t ref, std::int32_t numClient, std::span<const std::int32_t> numClients,
                       std::int32_t nbClients, std::span<const std::int32_t> refArticles, std::span<const float> prix,
                       std::span<float> cagnotte, JournalCagnotte& journal);

}  // namespace chariot
