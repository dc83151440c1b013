// From an article reference to its row, worked out once: the article table of a client session
// does not change, and the recap finds the article of every cart line at every showing.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/core_logic/commun/tables.h"

namespace chariot {

class IndexArticles {
 public:
  // Indexes the article reference column whole, as article_de_ligne (totaux_panier.h) searches it.
  explicit IndexArticles(std::span<const std::int32_t> refArticles) {
    assert(refArticles.size() <= static_cast<std::size_t>(CAPACITE));
    places_.fill(Place{0, LIBRE});
    for (std::size_t i = 0; i < refArticles.size(); ++i) {
      Place& p = places_[placeDe(refArticles[i])];
      // A reference held by several rows keeps its first one, the row the search finds.
      if (p.ligne == LIBRE) p = Place{refArticles[i], static_cast<std::int32_t>(i)};
    }
  }

  // The first row holding `ref`, as article_de_ligne gives it; -1 when no row holds it.
  [[nodiscard]] std::int32_t ligne(std::int32_t ref) const { return places_[placeDe(ref)].ligne; }

 private:
  struct Place {
    std::int32_t ref;
    std::int32_t ligne;  // LIBRE while no reference stands here
  };
  static constexpr std::int32_t LIBRE = -1;
  // At least twice as many places as the table has rows: the run of taken places that a
  // reference goes along to find its own, or a free one, stays short.
  static constexpr int BITS_PLACE = 8;
  static constexpr std::size_t NB_PLACES = std::size_t{1} << BITS_PLACE;
  static_assert(NB_PLACES >= 2 * static_cast<std::size_t>(CAPACITE));

  // Where `ref` stands, or the free place where it would: from the place its hash gives, the
  // following ones in turn (there is always a free one).
  [[nodiscard]] std::size_t placeDe(std::int32_t ref) const {
    // Fibonacci hashing: the top bits of the reference times 2^32 / golden ratio.
    std::size_t k = (static_cast<std::uint32_t>(ref) * std::uint32_t{2654435769u}) >> (32 - BITS_PLACE);
    while (places_[k].ligne != LIBRE && places_[k].ref != ref) k = (k + 1) % NB_PLACES;
    return k;
  }

  std::array<Place, NB_PLACES> places_;
};

}  // namespace chariot
