// The manager's changes to the client table, in memory, made through the session's journal
// (noterEtAppliquer); the file is written when the manager quits.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// Runs the addition dialogue (affichAjoutClient), then: a table of `capacite` rows refuses with
// the full-table message on standard error, whatever the number; a number already present is
// refused with the client-already-there message on standard error; otherwise the client becomes
// the last row, with a kitty of 0 and an active card.
void ajouterClient(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                   std::span<std::int32_t> etat, std::int32_t& nbClients, std::int32_t capacite,
                   JournalClients& journal);

}  // namespace chariot
