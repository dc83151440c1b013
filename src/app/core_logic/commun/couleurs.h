// The colours of the client interface's messages, and a screen that asks for none.
//
// The client interface writes its refusals in red and its successes in green, with three terminal
// sequences. By the common convention, a user who sets the environment variable NO_COLOR to any
// text but the empty one gets the same texts without them.
#pragma once

#include <cstddef>
#include <string_view>

namespace chariot {

// The three sequences, the only ones the program writes: the messages hold them as literals, the
// red alerts (Console::alerter) add them, and a screen without colour leaves out exactly these.
inline constexpr std::string_view ROUGE = "\033[31m";
inline constexpr std::string_view VERT = "\033[32m";
inline constexpr std::string_view FIN_COULEUR = "\033[0m";

// True when the value of NO_COLOR (null when it is not set) asks for texts without colour.
inline bool couleursRefusees(const char* noColor) { return noColor != nullptr && noColor[0] != '\0'; }

// The length of the colour sequence ("\033[31m", "\033[32m" or "\033[0m") that `texte` starts
// with, or 0 when it starts with none.
inline std::size_t longueurCouleur(std::string_view texte) {
  for (std::string_view s : {ROUGE, VERT, FIN_COULEUR}) {
    if (texte.starts_with(s)) return s.size();
  }
  return 0;
}

// Hands `garder` the pieces of `texte` between its colour sequences, in order; every other byte
// (an escape byte that starts no such sequence included) is kept.
template <class F>
void sansCouleurs(std::string_view texte, F&& garder) {
  std::size_t debut = 0;
  for (std::size_t i = texte.find('\033'); i != std::string_view::npos; i = texte.find('\033', i)) {
    const std::size_t n = longueurCouleur(texte.substr(i));
    if (n == 0) {
      ++i;
      continue;
    }
    if (i > debut) garder(texte.substr(debut, i - debut));
    i += n;
    debut = i;
  }
  if (debut < texte.size()) garder(texte.substr(debut));
}

}  // namespace chariot
