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
// every read throws FinDeSaisie: the session stops where it is and saves nothing. When standard
// output can no longer be written, the write that finds it out throws EcranFerme, to the same end.
// A session that watches for an end from outside (surveillerLesFins) is told it instead, with
// ArretExterieur (fin_exterieure.h), by the read or write that finds it out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core_logic/commun/couleurs.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/core_logic/commun/format.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

// Thrown by every read of the console when standard input has ended.
struct FinDeSaisie {};

// Thrown by the console's writes when standard output fails (the reader of a pipe has quit, the
// disk is full): nobody sees the screen any more.
struct EcranFerme {};

class DossierDonnees;
class Ecran;
class UniteSauvegarde;

// What two screens were given to write while nothing may reach them, kept in the order written.
class Retenue {
 public:
  void garder(Ecran* ecran, const char* s, std::size_t n);
  // Writes out everything kept, in order, and forgets it. A screen found closed on the way is
  // thrown EcranFerme for once the rest is written.
  void liberer();
  bool vide() const { return morceaux_.empty(); }

 private:
  std::vector<std::pair<Ecran*, std::string>> morceaux_;
};

// A descriptor written to through a buffer; what it holds goes out on vider(). A negative
// descriptor is a screen nobody looks at: what is written is dropped. When a write fails, what
// follows is dropped too, and EcranFerme is thrown unless `fermetureSignalee` is false (standard
// error: nobody is left to tell).
class Ecran {
 public:
  explicit Ecran(int fd, bool fermetureSignalee = true) : fd_(fd), fermetureSignalee_(fermetureSignalee) {}
  Ecran(const Ecran&) = delete;
  Ecran& operator=(const Ecran&) = delete;
  // Writes out what is still held, if it can; never throws.
  ~Ecran();

  void ajouter(std::string_view s) {
    // The common case, a piece of a line, stays inline: a screen is written piece by piece.
    if (s.size() <= tampon_.size() - taille_) {
      std::memcpy(tampon_.data() + taille_, s.data(), s.size());
      taille_ += s.size();
      return;
    }
    ajouterApresVidage(s);
  }
  // Where a text of at most `n` bytes can be written in place, after what the buffer holds;
  // nullptr when less room is left (the text then goes through ajouter). occuperJusqua(end) keeps
  // what was written there.
  char* placePour(std::size_t n) { return n <= tampon_.size() - taille_ ? tampon_.data() + taille_ : nullptr; }
  void occuperJusqua(const char* fin) { taille_ = static_cast<std::size_t>(fin - tampon_.data()); }
  // Writes out what the buffer holds. The first write that fails throws EcranFerme; from then on
  // everything is dropped.
  void vider();
  bool vide() const { return taille_ == 0; }
  // From here, a failed write is noted instead of thrown, so that a save goes to its end.
  void differerFermeture() { fermetureDifferee_ = true; }
  // From here, a write that fails with EIO means a terminal hung up (ArretExterieur), and a write
  // interrupted by an ending signal noted stops (ArretExterieur too).
  void surveillerLesFins() { surveille_ = true; }
  // Whether a failed write found the terminal hung up.
  bool raccroche() const { return raccroche_; }
  // From here nothing is written but with one try that never waits (a paused terminal, a job in
  // the background), or, with `rien`, nothing at all; nothing is thrown.
  void seRetirer(bool rien);
  // Stops noting; whether a failed write was noted meanwhile (the program is to stop).
  bool cesserDeDifferer() noexcept {
    fermetureDifferee_ = false;
    return std::exchange(fermetureEnAttente_, false);
  }
  // While `r` is given, what would be written goes into it instead (nullptr: written again).
  void retenirDans(Retenue* r) { retenue_ = r; }

 private:
  friend class Retenue;
  void ajouterApresVidage(std::string_view s);
  void ecrire(const char* s, std::size_t n);  // throws EcranFerme on a failure

  int fd_;
  bool fermetureSignalee_;
  bool ferme_ = false;
  bool surveille_ = false;
  bool raccroche_ = false;
  bool sansAttente_ = false;
  bool fermetureDifferee_ = false;
  bool fermetureEnAttente_ = false;
  Retenue* retenue_ = nullptr;
  std::size_t taille_ = 0;
  // Left uninitialised: only the part a session fills is ever touched.
  std::array<char, 65536> tampon_;
};

class Console final : private Lecteur::AvantAttente {
 public:
  // Talks on the three open descriptors given (0, 1 and 2 for the program), closing none. With
  // `sansCouleurs`, the colour sequences of the messages are left out of everything written
  // (see couleurs.h).
  explicit Console(int entree = 0, int sortie = 1, int erreur = 2, bool sansCouleurs = false);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() = default;

  // Writes a text on standard output.
  template <class... A>
  void afficher(FormatDe<A...> f, const A&... args) {
    if (!erreur_.vide()) erreur_.vider();
    if (sansCouleurs_) [[unlikely]] {
      afficherSansCouleurs(f.texte(), {Argument(args)...});
      return;
    }
    // Most texts are fixed lines of a screen: they are copied whole. The others, the rows of the
    // recap among them, are written in one pass into the buffer when it has room for their longest
    // text, and piece by piece otherwise, so that the buffer fills and goes out as it would.
    if (f.telQuel()) {
      sortie_.ajouter(f.texte());
    } else if (char* place = sortie_.placePour(f.tailleMax(args...))) {
      sortie_.occuperJusqua(detail::ecrireFormat(place, f.texte(), {Argument(args)...}));
    } else {
      detail::formater(sortie_, f.texte(), {Argument(args)...});
    }
  }
  // Writes a text on standard error, after all that standard output holds.
  template <class... A>
  void signaler(FormatDe<A...> f, const A&... args) {
    // Most messages are fixed texts, as the format knows from the build: no copy to build.
    if (f.telQuel()) {
      signalerTexte(f.texte());
      return;
    }
    Texte t;
    t.ecrire<A...>(f, args...);
    signalerTexte(t.contenu());
  }
  // The same for a text already built, written whole at once.
  void signalerTexte(std::string_view texte);
  // Tells on standard error a problem with the data files that is not a refused answer: in red in
  // the client interface, plain in the manager's, like the other messages of each. `f` ends
  // without a line end; one is added.
  template <class... A>
  void alerter(FormatDe<A...> f, const A&... args) {
    Texte t;
    if (alertesEnRouge_) t.ajouter(ROUGE);
    t.ecrire<A...>(f, args...);
    if (alertesEnRouge_) t.ajouter(FIN_COULEUR);
    t.ajouter("\n");
    signalerTexte(t.contenu());
  }
  // The client interface asks for its alerts in red.
  void alertesEnRouge(bool oui) { alertesEnRouge_ = oui; }
  // Writes out what standard output and standard error hold.
  void vider() {
    sortie_.vider();
    erreur_.vider();
  }

  // The reads of C's formatted input on standard input. Each returns false when what stands there
  // is not a value of its kind (nothing is stored then, and the caller decides what to drop), and
  // throws FinDeSaisie when the input ends first.
  [[nodiscard]] bool lireEntier(std::int32_t& v) { return verifier(entree_.lireEntier(v)); }
  [[nodiscard]] bool lireReel(float& v) { return verifier(entree_.lireReel(v)); }
  [[nodiscard]] bool lireDouble(double& v) { return verifier(entree_.lireDouble(v)); }
  // A word, of which only the first `garder` bytes are kept (see Lecteur::lireMot).
  void lireMot(std::string& mot, std::size_t garder) { verifier(entree_.lireMot(mot, garder)); }
  // Drops the rest of the current line, its line end included.
  void ignorerLigne() { verifier(entree_.ignorerLigne()); }

  // The descriptor of standard input, for the password entry that hides what is typed.
  int descripteurEntree() const { return fdEntree_; }

  // From here, the session is told an end from outside (ArretExterieur) by the read or write that
  // finds it: an ending signal noted (fin_exterieure.h), before a read or during a wait; and, when
  // standard input was a terminal at the start, that terminal hung up: a read or a write that
  // fails with EIO, or an end of input while the terminal no longer answers. Ctrl-D, which leaves
  // the terminal answering, stays an end of input (FinDeSaisie).
  void surveillerLesFins();
  // Whether standard input was a terminal at the start and no longer answers (hung up).
  [[nodiscard]] bool terminalMuet() const;
  // The session ends from outside: nothing more goes to standard output, and standard error gets
  // one try that never waits, or, with `rien` (the terminal hung up), nothing.
  void seRetirer(bool rien);
  // A closed screen noted during a save, thrown now: ArretExterieur for a terminal hung up,
  // EcranFerme otherwise.
  [[noreturn]] void lancerFermeture() const;

 private:
  // A save unit (dossier_donnees.h) goes to its end whatever becomes of the screen meanwhile.
  friend class UniteSauvegarde;
  void differerEcranFerme() { sortie_.differerFermeture(); }
  bool cesserDeDiffererEcranFerme() noexcept { return sortie_.cesserDeDifferer(); }
  // While the data folder (dossier_donnees.h) holds its lock, nothing reaches the screen: a
  // terminal paused with Ctrl-S would otherwise hold the lock, and every session of the shop with
  // it. What is written meanwhile goes out, in the same order, at finRetenue(), which may throw
  // EcranFerme as any write may.
  friend class DossierDonnees;
  void debutRetenue() {
    sortie_.retenirDans(&retenue_);
    erreur_.retenirDans(&retenue_);
  }
  void finRetenue() {
    sortie_.retenirDans(nullptr);
    erreur_.retenirDans(nullptr);
    retenue_.liberer();
    // Even a message held for an answer typed ahead: a signal held by a save may end the program
    // as soon as the save is over, and what the save had to say must be out by then. (Standard
    // output holds nothing while standard error does.)
    if (!erreur_.vide()) erreur_.vider();
  }
  void avantAttente() override { vider(); }
  void afficherSansCouleurs(std::string_view format, std::initializer_list<Argument> args);
  bool verifier(Lu r) {
    if (r == Lu::Fin) finDeLEntree();
    if (surveille_) arreterSiSignalNote();
    return r == Lu::Oui;
  }
  // Standard input ended: why, thrown.
  [[noreturn]] void finDeLEntree() const;

  int fdEntree_;
  bool entreeTerminal_;
  bool surveille_ = false;
  bool alertesEnRouge_ = false;
  bool sansCouleurs_;
  // At most one of the two holds bytes: each is written out before anything goes to the other.
  Ecran sortie_;
  Ecran erreur_;
  Retenue retenue_;
  Lecteur entree_;
};

}  // namespace chariot
