// The shop's tables, the client's cart and session: fixed-capacity columns with a count of rows.
//
// Operations receive the columns one by one (a std::span each, in the order of the members below)
// and the count by value when they only read or change rows in place, by reference when they add
// or remove rows. Only rows 0 to count-1 are meaningful.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace chariot {

// The capacity of every table and of the cart.
inline constexpr std::int32_t CAPACITE = 100;
// The share of a line's price that goes to the client's kitty.
inline constexpr double TAUX_CAGNOTTE = 0.1;

template <class T>
using Colonne = std::array<T, CAPACITE>;

// The place in a column of row `i`, a row number of 0 or more (counts and lookups are int32).
inline std::size_t indice(std::int32_t i) {
  assert(i >= 0);
  return static_cast<std::size_t>(i);
}

// Removes row `index` (0 to nb-1) from the parallel columns given, every column of a table or of
// the cart: the rows after it move up one, in order, each column as one block, and `nb` falls by 1.
// The one way a row leaves: an article's or a client's deletion (their `appliquer`), a cart line's
// removal (supprimer_article).
template <class... T>
void fermerTrou(std::int32_t index, std::int32_t& nb, std::span<T>... colonnes) {
  assert(index >= 0 && index < nb && ((static_cast<std::size_t>(nb) <= colonnes.size()) && ...));
  const auto debut = static_cast<std::ptrdiff_t>(index) + 1;
  const auto fin = static_cast<std::ptrdiff_t>(nb);
  (std::copy(colonnes.begin() + debut, colonnes.begin() + fin, colonnes.begin() + debut - 1), ...);
  --nb;
}

// The article table, keyed by reference.
struct TableArticles {
  Colonne<std::int32_t> ref{};
  Colonne<float> poids{};   // unit weight, kg
  Colonne<float> volume{};  // unit volume, litres
  Colonne<float> prix{};    // unit price, euros
  std::int32_t nbArticles = 0;
};

// The client table, keyed by client number.
struct TableClients {
  Colonne<std::int32_t> numClient{};
  Colonne<float> cagnotte{};     // kitty balance, euros
  Colonne<std::int32_t> etat{};  // card state: 0 active, anything else suspended
  std::int32_t nbClients = 0;
};

// The cart of one client session, never stored: its lines in the order they were added.
struct Panier {
  Colonne<std::int32_t> ref{};
  Colonne<std::int32_t> quantite{};
  std::int32_t nbLignes = 0;
};

// What the client said at the start of his session; then only read.
struct SessionClient {
  std::int32_t numClient = 0;
  double budget = -1;  // -1: no budget; handed on narrowed to float, set only when above 0
  float volumeVehicule = 0;
  float chargeMax = 0;
};

}  // namespace chariot
