/*
 * One linear scan serves both lookups: the client search forwards to the article search, so both
 * share its first-match rule and its -1.
 */
#include "app/core_logic/client/recherche.h"

namespace chariot {

std::int32_t trouver_index_article(std::int32_t ref, std::span<const std::int32_t> colonne, std::int32_t borne) {
  for (std::int32_t i = 0; i < borne; ++i) {
    if (colonne[static_cast<std::size_t>(i)] == ref) return i;
  }
  return -1;
}

std::int32_t trouver_index_client(std::int32_t numClient, std::span<const std::int32_t> colonne, std::int32_t borne) {
  return trouver_index_article(numClient, colonne, borne);
}

}  // namespace chariot
