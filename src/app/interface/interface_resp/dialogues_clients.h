// The manager's client dialogues: show, list, add (its question), suspend or reactivate, delete.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/responsable/journal_resp.h"

namespace chariot {

class Console;

// Asks for a client number and shows its first row, or says it is not there.
void affichUnClient(Console& c, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                    std::span<const std::int32_t> etat, std::int32_t nbClients);

// Lists rows 0 to nbClients-1 between a title and an end-of-list line.
void affichClients(Console& c, std::span<const std::int32_t> numClient, std::span<const float> cagnotte,
                   std::span<const std::int32_t> etat, std::int32_t nbClients);

// Asks for the new client's number into `nouveau`; true when a row of 0 to nbClients-1 holds it
// already. Prints no refusal: ajouterClient decides and tells.
bool affichAjoutClient(Console& c, std::span<const std::int32_t> numClient, std::int32_t nbClients,
                       std::int32_t& nouveau);

// Asks for a client number and offers to suspend an active card or to reactivate any other state.
void affichModifClient(Console& c, std::span<std::int32_t> numClient, std::span<std::int32_t> etat,
                       std::int32_t nbClients, JournalClients& journal);

// Asks for a client number and, once confirmed, removes its first row.
void suppressionClient(Console& c, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                       std::span<std::int32_t> etat, std::int32_t& nbClients, JournalClients& journal);

}  // namespace chariot
