#include "app/core_logic/commun/couleurs.h"

#include <gtest/gtest.h>

#include <string>

namespace chariot {
namespace {

std::string filtre(std::string_view texte) {
  std::string r;
  sansCouleurs(texte, [&r](std::string_view morceau) {
    EXPECT_FALSE(morceau.empty());
    r.append(morceau);
  });
  return r;
}

TEST(Couleurs, SeulesLesTroisSequencesDesMessagesSontRetirees) {
  const std::pair<const char*, const char*> cas[] = {
      {"\033[31mERREUR : x :\033[0m ", "ERREUR : x : "},
      {"\033[32mSuccès.\033[0m\n", "Succès.\n"},
      {"\033[31m\033[0m\033[32m", ""},
      {"avant \033[31mrouge\033[0m\n puis \033[32mvert\033[0m", "avant rouge\n puis vert"},
      {"\033[33mjaune\033[1m\033", "\033[33mjaune\033[1m\033"},  // other sequences, a lone escape
      {"\033\033[0m\033[3", "\033\033[3"},
      {"sans couleur", "sans couleur"},
      {"", ""},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(filtre(texte), attendu) << texte;
}

// The messages joined when the program is built: each sequence where the terminal needs it, and
// nothing but the text and its end once the colours are left out.
TEST(Couleurs, MessagesJoints) {
  const std::string_view rouge = enRouge<"ERREUR : x (%d) :", " ">;
  const std::string_view vert = enVert<"Succès.">;
  EXPECT_EQ(rouge, "\033[31mERREUR : x (%d) :\033[0m ");
  EXPECT_EQ(vert, "\033[32mSuccès.\033[0m\n");
  EXPECT_EQ(filtre(rouge), "ERREUR : x (%d) : ");
  EXPECT_EQ(filtre(vert), "Succès.\n");
}

}  // namespace
}  // namespace chariot
