// Formatting of the program's texts: the few printf conversions the screens and files use.
//
// Every screen and file line is written from its printf-style text ("\t %d\t  %.2f\n"), so the code
// reads like what it prints. Only three conversions exist: %d (a 32-bit integer), %.2f (a real,
// rounded to two decimals exactly as printf does) and %s (a text); %% prints a percent sign.
// The format is checked against the arguments at compile time: a wrong count or kind does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace chariot {

// Room for any real written with %.2f (the largest double has 309 integer digits).
inline constexpr std::size_t TAILLE_MAX_REEL = 320;
// Room for the value of any float written with %.2f: a sign, the 39 integer digits of the largest
// float, the point and two decimals.
inline constexpr std::size_t TAILLE_MAX_REEL_FLOTTANT = 43;

enum class Genre { Entier, Reel, Texte };

// One argument of a format, already classified: only the member of its kind is set (a screen's
// row is eight of them, made anew at each showing).
struct Argument {
  Genre genre;
  union {
    std::int32_t entier;
    double reel;
    std::string_view texte;
  };

  explicit Argument(std::int32_t v) : genre(Genre::Entier), entier(v) {}
  explicit Argument(float v) : genre(Genre::Reel), reel(static_cast<double>(v)) {}
  explicit Argument(double v) : genre(Genre::Reel), reel(v) {}
  explicit Argument(std::string_view v) : genre(Genre::Texte), texte(v) {}
  explicit Argument(const std::string& v) : genre(Genre::Texte), texte(v) {}
  explicit Argument(const char* v) : genre(Genre::Texte), texte(v) {}
};

namespace detail {
template <class T>
consteval Genre genreDe() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::int32_t>) {
    return Genre::Entier;
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    return Genre::Reel;
  } else {
    static_assert(std::is_convertible_v<T, std::string_view>, "format argument of unknown kind");
    return Genre::Texte;
  }
}

// The most bytes an argument of type T takes once written: 11 for "%d" (-2147483648), the longest
// text of "%.2f" for a float or a double; a text counts its own length (tailleTexte), 0 here.
template <class T>
consteval std::size_t placeDe() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::int32_t>) {
    return 11;
  } else if constexpr (std::is_same_v<U, float>) {
    return TAILLE_MAX_REEL_FLOTTANT;
  } else if constexpr (std::is_same_v<U, double>) {
    return TAILLE_MAX_REEL;
  } else {
    return 0;
  }
}

// The length of a text argument; 0 for a number, whose room placeDe gives.
template <class T>
std::size_t tailleTexte(const T& v) {
  if constexpr (genreDe<T>() == Genre::Texte) {
    return std::string_view(v).size();
  } else {
    return 0;
  }
}

// Called only when a format does not match its arguments; being non-constexpr, it stops the build.
void formatInvalide(const char* raison);

// Whether `f` holds no '%'. A loop rather than find: the texts joined when the program is built
// (couleurs.h) are searched in place, where a sanitized build cannot compare their address.
consteval bool sansPourcent(std::string_view f) {
  for (char c : f) {
    if (c == '%') return false;
  }
  return true;
}

consteval void verifierFormat(std::string_view f, std::initializer_list<Genre> genres) {
  const Genre* g = genres.begin();
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    std::string_view reste = f.substr(i + 1);
    Genre attendu;
    if (reste.starts_with("%")) {
      ++i;
      continue;
    } else if (reste.starts_with("d")) {
      attendu = Genre::Entier;
      i += 1;
    } else if (reste.starts_with(".2f")) {
      attendu = Genre::Reel;
      i += 3;
    } else if (reste.starts_with("s")) {
      attendu = Genre::Texte;
      i += 1;
    } else {
      formatInvalide("unknown conversion");
      return;
    }
    if (g == genres.end())
      formatInvalide("too few arguments");
    else if (*g++ != attendu)
      formatInvalide("argument of the wrong kind");
  }
  if (g != genres.end()) formatInvalide("too many arguments");
}
}  // namespace detail

// A format text whose conversions match the argument types A..., checked when the program is built.
template <class... A>
class Format {
 public:
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view>
  consteval Format(const S& texte)  // implicit: meant to convert from a literal
      : texte_(texte),
        telQuel_(detail::sansPourcent(texte_)),
        tailleSansTextes_(texte_.size() + (detail::placeDe<A>() + ... + 0)) {
    detail::verifierFormat(texte_, {detail::genreDe<A>()...});
  }
  constexpr std::string_view texte() const { return texte_; }
  // True when the text holds no '%' at all: it is printed as it stands, with nothing to look for.
  constexpr bool telQuel() const { return telQuel_; }
  // The most bytes the text takes once its conversions are replaced by these arguments.
  std::size_t tailleMax(const A&... args) const { return tailleSansTextes_ + (detail::tailleTexte(args) + ... + 0); }

 private:
  std::string_view texte_;
  bool telQuel_;
  // The text's own bytes and the room of every number among the arguments.
  std::size_t tailleSansTextes_;
};

template <class... A>
using FormatDe = Format<std::type_identity_t<A>...>;

// Writes v with two decimals, rounded as printf's "%.2f" does, into `tampon` (at least
// TAILLE_MAX_REEL bytes, or TAILLE_MAX_REEL_FLOTTANT when v is the value of a float); returns the
// length. A value that would read "-0.00" reads "0.00": a tiny negative kitty left by the rounding
// of the kitty arithmetic is no debt.
std::size_t ecrireReel(char* tampon, double v);

// Writes v in decimal, as "%d" does; returns the length (at most 11).
std::size_t ecrireEntier(char* tampon, std::int32_t v);

namespace detail {
// Writes the text of `format`, its conversions replaced by `args` in order, at `p` in one pass, and
// returns the end of what it wrote: the way a screen's rows go into its buffer. `p` has room for
// the format's tailleMax() with these arguments. Only for a format already checked against its
// arguments (a Format), as formater below.
char* ecrireFormat(char* p, std::string_view format, std::initializer_list<Argument> args);

// Appends the text of `format`, its conversions replaced by `args` in order, to `sortie`
// (any type with `void ajouter(std::string_view)`). Only for a format already checked against its
// arguments (a Format): an unchecked one could read past the arguments given. Texte and Console
// are the ways in.
template <class Sortie>
void formater(Sortie& sortie, std::string_view format, std::initializer_list<Argument> args) {
  const Argument* a = args.begin();
  char nombre[TAILLE_MAX_REEL];
  // Most texts hold no conversion, and a screen is hundreds of them: the '%' is looked for at the
  // pace of memchr, and the text between two conversions goes out in one piece.
  for (std::size_t i = format.find('%'); i != std::string_view::npos; i = format.find('%')) {
    sortie.ajouter(format.substr(0, i));
    std::size_t longueur = 2;
    char c = format[i + 1];
    if (c == '%') {
      sortie.ajouter("%");
    } else if (c == 'd') {
      sortie.ajouter(std::string_view(nombre, ecrireEntier(nombre, (a++)->entier)));
    } else if (c == 's') {
      sortie.ajouter((a++)->texte);
    } else {  // ".2f", the only other conversion a checked format can hold
      sortie.ajouter(std::string_view(nombre, ecrireReel(nombre, (a++)->reel)));
      longueur = 4;
    }
    format.remove_prefix(i + longueur);
  }
  sortie.ajouter(format);
}
}  // namespace detail

// A growing text, for building a file's contents or a warning text before writing it whole.
class Texte {
 public:
  void ajouter(std::string_view s) { contenu_.append(s); }
  template <class... A>
  void ecrire(FormatDe<A...> f, const A&... args) {
    detail::formater(*this, f.texte(), {Argument(args)...});
  }
  const std::string& contenu() const { return contenu_; }
  bool vide() const { return contenu_.empty(); }

 private:
  std::string contenu_;
};

}  // namespace chariot
