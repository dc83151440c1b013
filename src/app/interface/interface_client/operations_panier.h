// The cart dialogues of the client menu: add a line, remove one, change a quantity, clear the cart.
//
// Every change moves the session client's kitty with it (cagnotte.h) and is noted in the session's
// kitty journal, so that the save can apply it again to the kitty in the file. Lines are never merged: a
// reference added twice stands on two lines, and the removal and the change of quantity act on
// the first line holding it. The limits are never enforced here; only the recap warns about them.
// The article columns are searched whole when a cart reference is looked up: every cart reference
// stands among their filled rows.
#pragma once

#include <cstdint>
#include <span>

#include "app/core_logic/client/journal_cagnotte.h"

namespace chariot {

class Console;

// Asks for a reference until one of the nbArticles articles is given, then a quantity (0 or
// more); credits the client's kitty with 0.1 × the line's amount, appends the line, lists the
// cart's references and shows the recap. A cart already holding CAPACITE lines, or an empty
// article table, is refused at once with a red error on standard error, and nothing is asked or
// changed. A quantity that would leave a value of the cart or the kitty past what a float holds
// (panier_fini.h) gets a red error on standard error instead, and nothing changes.
void ajouter_article_au_panier(Console& c, std::int32_t numClient, std::span<const std::int32_t> refArticles,
                               std::span<const float> poids, std::span<const float> volume, std::span<const float> prix,
                               std::span<const std::int32_t> numClients, std::span<float> cagnotte,
                               std::int32_t nbArticles, std::int32_t nbClients, std::span<std::int32_t> refPanier,
                               std::span<std::int32_t> quantite, std::int32_t& nbLignes, float volumeVehicule,
                               float chargeMax, float budget, JournalCagnotte& journal);

// Asks for a reference until one on a line of the cart is given, removes that line (the first
// holding it) and debits its share from the kitty. An empty cart gets a red error on standard
// error at once and nothing is asked.
void supprimer_article_du_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                                 std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                                 std::span<const std::int32_t> numClients, std::int32_t nbClients,
                                 std::span<const std::int32_t> refArticles, std::span<const float> prix,
                                 JournalCagnotte& journal);

// Asks for a reference on a line of the cart, then its new quantity; the first line holding it
// takes it in place and the kitty moves by 0.1 × the difference in amount. An empty cart gets a
// red error on standard error at once and nothing is asked. A quantity that would leave a value of
// the cart or the kitty past what a float holds (panier_fini.h) gets a red error on standard error
// instead of the success message, and nothing changes.
void modifier_quantite_article_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                                      std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                                      std::span<const float> prix, std::span<const std::int32_t> refArticles,
                                      std::int32_t nbClients, std::span<const std::int32_t> numClients,
                                      std::span<const float> poids, std::span<const float> volume,
                                      JournalCagnotte& journal);

// Removes the lines one by one from the first, each debiting its share from the kitty, then says
// so. No question and no recap.
void reinitialiser_panier(Console& c, std::span<std::int32_t> refPanier, std::span<std::int32_t> quantite,
                          std::int32_t& nbLignes, std::span<float> cagnotte, std::int32_t numClient,
                          std::span<const std::int32_t> numClients, std::int32_t nbClients,
                          std::span<const std::int32_t> refArticles, std::span<const float> prix,
                          JournalCagnotte& journal);

}  // namespace chariot
