// The changes of one manager session, kept in order, so that the save can apply them again to the
// tables as the files hold them then: another session may have saved its own changes meanwhile,
// and writing back the session's copy of a table would undo them.
//
// A change is matched by its key (reference, client number), to the first row holding it, as in
// the dialogues. Changes to a row the session itself added go with that row: an addition followed
// by changes keeps only the addition with the last values, and an addition followed by the
// deletion of that row is no change at all. So a replay never touches a row that another session
// added under the same key, and the journal holds at most a few entries per row of the tables,
// however long the session.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/tables.h"

namespace chariot {

enum class Operation : std::uint8_t {
  Ajout,
  Modification,  // article: weight, volume and price; client: card state
  Suppression,
};

// One change; `valeurs` are the weight, volume and price of an article, or the card state of a
// client in `etat`.
struct Changement {
  Operation operation = Operation::Ajout;
  bool vivant = true;  // false: cancelled by a later change of the same row
  std::int32_t cle = 0;
  float poids = 0, volume = 0, prix = 0;
  std::int32_t etat = 0;
};

// The changes of one table, in order. Room for every change a session can need (see above: each
// live entry stands for a row of the table as loaded or as it is now).
class JournalTable {
 public:
  void noterAjout(const Changement& c);
  void noterModification(const Changement& c);
  void noterSuppression(std::int32_t cle);

  // Calls `f(const Changement&)` for each change still to apply, in order.
  template <class F>
  void pourChaque(F f) const {
    for (std::size_t i = 0; i < n_; ++i) {
      if (entrees_[i].vivant) f(entrees_[i]);
    }
  }

 private:
  // The index of the last live change of `cle`, or n_ when there is none.
  std::size_t dernier(std::int32_t cle) const;
  void ajouter(const Changement& c);

  static constexpr std::size_t CAPACITE_JOURNAL = 4 * static_cast<std::size_t>(CAPACITE);
  std::array<Changement, CAPACITE_JOURNAL> entrees_{};
  std::size_t n_ = 0;
};

// Applies the article changes to the table (as just read from the file). A change that no longer
// applies is skipped and named on standard error: an addition whose reference is now present or
// whose table is full, a change or deletion whose reference is gone.
void rejouerArticles(Console& c, const JournalTable& journal, TableArticles& a);

// The same for the client changes; a client added gets a kitty of 0. Kitties are never changed.
void rejouerClients(Console& c, const JournalTable& journal, TableClients& cl);

}  // namespace chariot
