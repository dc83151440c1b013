// The colours of the client interface's messages, and a screen that asks for none.
//
// The client interface writes its refusals in red and its successes in green, with three terminal
// sequences. By the common convention, a user who sets the environment variable NO_COLOR to any
// text but the empty one gets the same texts without them.
#pragma once

#include <cstddef>
#include <string_view>

namespace chariot {

// The three sequences, the only ones the program writes: the messages in colour are joined from
// them when the program is built (enRouge, enVert), the red alerts (Console::alerter) add them, and
// a screen without colour leaves out exactly these.
inline constexpr std::string_view ROUGE = "\033[31m";
inline constexpr std::string_view VERT = "\033[32m";
inline constexpr std::string_view FIN_COULEUR = "\033[0m";

// A literal given as a template argument.
template <std::size_t N>
struct Litteral {
  char octets[N]{};
  consteval Litteral(const char (&s)[N]) {  // implicit: meant to convert from a literal
    for (std::size_t i = 0; i < N; ++i) octets[i] = s[i];
  }
  constexpr std::string_view vue() const { return {octets, N - 1}; }
};

// A text joined when the program is built; a format of Console like a literal.
template <std::size_t N>
struct TexteJoint {
  char octets[N]{};
  constexpr operator std::string_view() const { return {octets, N}; }
};

namespace detail {
static_assert(ROUGE.size() == VERT.size(), "the two colours are joined alike");
template <std::size_t N, std::size_t M>
consteval TexteJoint<ROUGE.size() + (N - 1) + FIN_COULEUR.size() + (M - 1)> colorier(std::string_view couleur,
                                                                                     const Litteral<N>& texte,
                                                                                     const Litteral<M>& fin) {
  TexteJoint<ROUGE.size() + (N - 1) + FIN_COULEUR.size() + (M - 1)> r;
  std::size_t k = 0;
  for (std::string_view morceau : {couleur, texte.vue(), FIN_COULEUR, fin.vue()}) {
    for (char o : morceau) r.octets[k++] = o;
  }
  return r;
}
}  // namespace detail

// A message of the client interface in red (a refusal) or in green (a success, always followed by
// a line end): the sequence, the text, the end of colour, then `Fin`.
template <Litteral Texte, Litteral Fin>
inline constexpr auto enRouge = detail::colorier(ROUGE, Texte, Fin);
template <Litteral Texte>
inline constexpr auto enVert = detail::colorier(VERT, Texte, Litteral("\n"));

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
