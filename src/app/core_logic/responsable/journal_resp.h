// The changes of one manager session, kept in order, so that the save can apply them again to the
// tables as the files hold them then: another session may have saved its own changes meanwhile,
// and writing back the session's copy of a table would undo them.
//
// A change is applied by one function, `appliquer`, both live and at the save: the live operations
// go through the journal's noterEtAppliquer, which notes the change exactly when it applies, so no
// change reaches the session's table without its note; the save replays the notes through the
// same `appliquer`.
//
// A change is matched by its key (reference, client number), to the first row holding it, as in
// the dialogues. Changes to a row the session itself added go with that row: an addition followed
// by changes keeps only the addition with the last values, and an addition followed by the
// deletion of that row is no change at all. So a replay never touches a row that another session
// added under the same key, and the journal holds few entries, however long the session.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/core_logic/commun/tables.h"

namespace chariot {

class Console;

enum class Operation : std::uint8_t {
  Ajout,
  Modification,  // article: weight, volume and price; client: card state
  Suppression,
};

// One change of an article row, made by its named constructors. A change of each table is a type
// of its own, and so is each table's journal: a client change cannot be noted in the article
// journal, nor the two journals handed over in the wrong order.
struct ChangementArticle {
  Operation operation = Operation::Ajout;
  std::int32_t cle = 0;  // the reference
  float poids = 0, volume = 0, prix = 0;

  static ChangementArticle ajout(std::int32_t ref, float poids, float volume, float prix) {
    return {Operation::Ajout, ref, poids, volume, prix};
  }
  static ChangementArticle modification(std::int32_t ref, float poids, float volume, float prix) {
    return {Operation::Modification, ref, poids, volume, prix};
  }
  static ChangementArticle suppression(std::int32_t ref) { return {Operation::Suppression, ref, 0, 0, 0}; }
};

// One change of a client row.
struct ChangementClient {
  Operation operation = Operation::Ajout;
  std::int32_t cle = 0;   // the client number
  std::int32_t etat = 0;  // the card state

  // A new client: a kitty of 0 and an active card.
  static ChangementClient ajout(std::int32_t numero) { return {Operation::Ajout, numero, 0}; }
  static ChangementClient etatCarte(std::int32_t numero, std::int32_t etat) {
    return {Operation::Modification, numero, etat};
  }
  static ChangementClient suppression(std::int32_t numero) { return {Operation::Suppression, numero, 0}; }
};

// What became of a change.
enum class Application : std::uint8_t {
  Appliquee,
  TablePleine,   // an addition to a table of `capacite` rows
  DejaPresente,  // an addition whose key a row holds
  Absente,       // a change or deletion whose key no row holds
};

// Applies `ch` to the article table (its first row holding the key, an addition as the last row).
// Notes nothing.
[[nodiscard]] Application appliquer(const ChangementArticle& ch, std::span<std::int32_t> ref, std::span<float> poids,
                                    std::span<float> volume, std::span<float> prix, std::int32_t& nbArticles,
                                    std::int32_t capacite);

// The same for the client table; a client added gets a kitty of 0, and kitties are never changed.
// A change of card state touches only `numClient` and `etat`.
[[nodiscard]] Application appliquer(const ChangementClient& ch, std::span<std::int32_t> numClient,
                                    std::span<float> cagnotte, std::span<std::int32_t> etat, std::int32_t& nbClients,
                                    std::int32_t capacite);

// The changes of one table (`Ch`: ChangementArticle or ChangementClient), in order: what the two
// journals share. A session notes through JournalArticles and JournalClients.
template <class Ch>
class Journal {
 public:
  // The changes still to apply: how many; none; forget them all (once saved).
  std::size_t nombre() const;
  bool vide() const { return nombre() == 0; }
  void vider() { n_ = 0; }

  // Calls `f(const Ch&)` for each change still to apply, in order.
  template <class F>
  void pourChaque(F f) const {
    for (std::size_t i = 0; i < n_; ++i) {
      if (vivants_[i]) f(entrees_[i]);
    }
  }

 protected:
  // Makes room for one more entry, dropping the cancelled ones when the journal is full: there is
  // always room then (see CAPACITE_JOURNAL).
  void place();
  // Notes a change that applied; place() has made room for it.
  void noter(const Ch& ch);

 private:
  void ajouter(const Ch& ch);
  // The index of the last live change of `cle`, or n_ when there is none.
  std::size_t dernier(std::int32_t cle) const;

  // The journal cannot fill: the live entries never pass 2 × CAPACITE, one deletion at most per row
  // loaded (a row added and deleted again leaves no entry), and one addition or modification per
  // key of the table now (a modification goes into the key's last addition or modification; a
  // deletion cancels it). The room beyond is for cancelled entries, dropped when it is full, so a
  // change is always noted.
  static constexpr std::size_t CAPACITE_JOURNAL = 4 * static_cast<std::size_t>(CAPACITE);
  std::array<Ch, CAPACITE_JOURNAL> entrees_{};
  std::array<bool, CAPACITE_JOURNAL> vivants_{};  // false: cancelled by a later change of the same row
  std::size_t n_ = 0;
};

// The article table's journal.
class JournalArticles final : public Journal<ChangementArticle> {
 public:
  // Applies `ch` with `appliquer` and notes it when it applied: the one way a session changes its
  // article table.
  [[nodiscard]] Application noterEtAppliquer(const ChangementArticle& ch, std::span<std::int32_t> ref,
                                             std::span<float> poids, std::span<float> volume, std::span<float> prix,
                                             std::int32_t& nbArticles, std::int32_t capacite);
};

// The client table's journal.
class JournalClients final : public Journal<ChangementClient> {
 public:
  // The same for the client table.
  [[nodiscard]] Application noterEtAppliquer(const ChangementClient& ch, std::span<std::int32_t> numClient,
                                             std::span<float> cagnotte, std::span<std::int32_t> etat,
                                             std::int32_t& nbClients, std::int32_t capacite);
  // The card state of client `numero` set to `etat` (ChangementClient::etatCarte), as the client
  // table's `appliquer` sets it: a change of card state touches no kitty and adds no row, so it is
  // lent only the numbers and the states, and the count by value.
  [[nodiscard]] Application noterEtAppliquerEtatCarte(std::int32_t numero, std::int32_t etat,
                                                      std::span<const std::int32_t> numClient,
                                                      std::span<std::int32_t> etats, std::int32_t nbClients);
};

// Applies the article changes to the table (as just read from the file). A change that no longer
// applies is skipped and named on standard error: an addition whose reference is now present or
// whose table is full, a change or deletion whose reference is gone.
void rejouerArticles(Console& c, const JournalArticles& journal, TableArticles& a);

// The same for the client changes.
void rejouerClients(Console& c, const JournalClients& journal, TableClients& cl);

// Applies, in order, changes kept by an earlier session to the session's article table through
// its journal (noterEtAppliquer), so that they become the session's own; a change that no longer
// applies is skipped and named as at the save.
void reprendreArticles(Console& c, std::span<const ChangementArticle> changements, JournalArticles& journal,
                       TableArticles& a);
// The same for the client changes.
void reprendreClients(Console& c, std::span<const ChangementClient> changements, JournalClients& journal,
                      TableClients& cl);

}  // namespace chariot
