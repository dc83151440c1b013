#include "app/core_logic/client/index_articles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/core_logic/client/retrait_panier.h"
#include "app/core_logic/client/totaux_panier.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {
namespace {

// A column of article references: the given ones first, zeros after, as a loaded table holds them.
Colonne<std::int32_t> colonne(const std::vector<std::int32_t>& refs) {
  Colonne<std::int32_t> c{};
  for (std::size_t i = 0; i < refs.size(); ++i) c[i] = refs[i];
  return c;
}

// Every reference of the column, and others beside them, finds the row the plain search finds.
void commeLaRecherche(const Colonne<std::int32_t>& refs, const std::vector<std::int32_t>& autres) {
  const IndexArticles index(refs);
  for (std::int32_t r : refs) EXPECT_EQ(index.ligne(r), article_de_ligne(r, refs)) << r;
  for (std::int32_t r : autres) EXPECT_EQ(index.ligne(r), article_de_ligne(r, refs)) << r;
}

TEST(IndexArticles, CommeLaRechercheSimple) {
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::vector<std::int32_t> absentes = {1, 2, 99, -5, 4096, min + 1, max - 1, 123456789};
  // No article at all: every reference but 0, which the empty rows hold, is absent.
  commeLaRecherche(colonne({}), absentes);
  // References held by several rows: the first row counts.
  commeLaRecherche(colonne({5, 6, 5, 7, 6, 5}), absentes);
  // The edges of the type, 0 and negative references among the filled rows.
  commeLaRecherche(colonne({max, min, -1, 0, 42, 0}), absentes);
  // A full table, references 256 apart, many alike, or drawn at random.
  std::vector<std::int32_t> ecartees, pareilles, hasard;
  std::mt19937 alea(2024);
  for (std::int32_t i = 0; i < CAPACITE; ++i) {
    ecartees.push_back(1001 + 256 * i);
    pareilles.push_back(i % 7);
    hasard.push_back(static_cast<std::int32_t>(alea()));
  }
  commeLaRecherche(colonne(ecartees), absentes);
  commeLaRecherche(colonne(pareilles), absentes);
  commeLaRecherche(colonne(hasard), absentes);
}

// A cart whose references repeat, before and after one of its lines is taken out: every line's
// article comes from an index made before the removal, and stays the one the search gives.
TEST(IndexArticles, LesLignesDUnPanierAvantEtApresUnRetrait) {
  TableArticles a;
  const std::vector<std::int32_t> refs = {5, 6, 5, 8};
  for (std::size_t i = 0; i < refs.size(); ++i) {
    a.ref[i] = refs[i];
    a.prix[i] = static_cast<float>(i + 1);
  }
  a.nbArticles = 4;
  TableClients cl;
  cl.numClient[0] = 7;
  cl.nbClients = 1;
  Panier p;
  for (std::int32_t r : {5, 8, 6, 5, 8}) {
    p.ref[static_cast<std::size_t>(p.nbLignes)] = r;
    p.quantite[static_cast<std::size_t>(p.nbLignes)] = 1;
    ++p.nbLignes;
  }
  const IndexArticles index(a.ref);
  auto verifier = [&] {
    for (std::int32_t i = 0; i < p.nbLignes; ++i) {
      const std::int32_t r = p.ref[static_cast<std::size_t>(i)];
      EXPECT_EQ(index.ligne(r), article_de_ligne(r, a.ref)) << "line " << i;
    }
  };
  verifier();
  JournalCagnotte journal;
  supprimer_article(p.ref, p.quantite, p.nbLignes, 8, 7, cl.numClient, cl.nbClients, a.ref, a.prix, cl.cagnotte,
                    journal);
  ASSERT_EQ(p.nbLignes, 4);
  verifier();
  EXPECT_EQ(index.ligne(5), 0);
  EXPECT_EQ(index.ligne(8), 3);
}

}  // namespace
}  // namespace chariot
