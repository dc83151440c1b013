// Finding a row by its key: the first entry of an int32 column equal to the value sought.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

// Index of the first of entries 0 to borne-1 of `colonne` equal to `ref`, or -1 (at once when
// borne is 0 or below). Searches the article table's references and the cart's alike.
[[nodiscard]] std::int32_t trouver_index_article(std::int32_t ref, std::span<const std::int32_t> colonne,
                                                 std::int32_t borne);

// The same search, over the client table's numbers.
[[nodiscard]] std::int32_t trouver_index_client(std::int32_t numClient, std::span<const std::int32_t> colonne,
                                                std::int32_t borne);

}  // namespace chariot
