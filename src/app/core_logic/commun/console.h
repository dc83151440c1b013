// The console: every question, screen and message of both interfaces goes through here.
//
// Standard output is held in a buffer and written out only when the program is about to wait for
// an answer it does not hold yet, before anything goes to standard error, and at the end: a prompt
// is on screen before the program waits, and one terminal or one pipe shows the texts in the order
// they were written. Standard error is written at once, unless the next answer is already held
// (typed ahead, or piped in): nobody is then waiting at the screen, and the message is held until
// the next wait or the next text on standard output, so that a run of refused answers costs no
// write each.
//
// Answers are read by the rules of C's formatted input (see lecteur.h). When standard input ends,
// every read throws FinDeSaisie: the session stops where it is and saves nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/core_logic/commun/format.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

// Thrown by every read of the console when standard input has ended.
struct FinDeSaisie {};

// A descriptor written to through a buffer; what it holds goes out on vider().
class Ecran {
 public:
  explicit Ecran(int fd) : fd_(fd) {}
  Ecran(const Ecran&) = delete;
  Ecran& operator=(const Ecran&) = delete;
  ~Ecran() { vider(); }

  void ajouter(std::string_view s) {
    // The common case, a piece of a line, stays inline: a screen is written piece by piece.
    if (s.size() <= tampon_.size() - taille_) {
      std::memcpy(tampon_.data() + taille_, s.data(), s.size());
      taille_ += s.size();
      return;
    }
    ajouterApresVidage(s);
  }
  void vider();
  bool vide() const { return taille_ == 0; }

 private:
  void ajouterApresVidage(std::string_view s);

  int fd_;
  std::size_t taille_ = 0;
  // Left uninitialised: only the part a session fills is ever touched.
  std::array<char, 65536> tampon_;
};

class Console final : private Lecteur::AvantAttente {
 public:
  // Talks on the three open descriptors given (0, 1 and 2 for the program), closing none.
  Console(int entree = 0, int sortie = 1, int erreur = 2);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() = default;

  // Writes a text on standard output.
  template <class... A>
  void afficher(FormatDe<A...> f, const A&... args) {
    if (!erreur_.vide()) erreur_.vider();
    // Most texts are fixed lines of a screen: they are copied whole.
    if (f.telQuel()) {
      sortie_.ajouter(f.texte());
    } else {
      formater(sortie_, f.texte(), {Argument(args)...});
    }
  }
  // Writes a text on standard error, after all that standard output holds.
  template <class... A>
  void signaler(FormatDe<A...> f, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
      // Most messages are fixed texts: no copy to build.
      if (f.texte().find('%') == std::string_view::npos) {
        signalerTexte(f.texte());
        return;
      }
    }
    Texte t;
    t.ecrire<A...>(f, args...);
    signalerTexte(t.contenu());
  }
  void signalerTexte(std::string_view texte);
  // Writes out what standard output and standard error hold.
  void vider() {
    sortie_.vider();
    erreur_.vider();
  }

  // The reads of C's formatted input on standard input. Each returns false when what stands there
  // is not a value of its kind (nothing is stored then, and the caller decides what to drop), and
  // throws FinDeSaisie when the input ends first.
  bool lireEntier(std::int32_t& v) { return verifier(entree_.lireEntier(v)); }
  bool lireReel(float& v) { return verifier(entree_.lireReel(v)); }
  bool lireDouble(double& v) { return verifier(entree_.lireDouble(v)); }
  void lireMot(std::string& mot) { verifier(entree_.lireMot(mot)); }
  // Drops the rest of the current line, its line end included.
  void ignorerLigne() { verifier(entree_.ignorerLigne()); }

  // The descriptor of standard input, for the password entry that hides what is typed.
  int descripteurEntree() const { return fdEntree_; }
  bool reponseEnAttente() const { return entree_.aDuTexte(); }

 private:
  void avantAttente() override { vider(); }
  bool verifier(Lu r) {
    if (r == Lu::Fin) throw FinDeSaisie{};
    return r == Lu::Oui;
  }

  int fdEntree_;
  // At most one of the two holds bytes: each is written out before anything goes to the other.
  Ecran sortie_;
  Ecran erreur_;
  Lecteur entree_;
};

}  // namespace chariot
