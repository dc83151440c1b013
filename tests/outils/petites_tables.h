// Small tables shared by the tests of the client dialogues.
#pragma once

#include "app/core_logic/commun/tables.h"

namespace chariot {

// Client 3 with a kitty of 2.50, then client 7 with 4.50, both active.
inline TableClients deuxClients() {
  TableClients cl;
  cl.numClient[0] = 3;
  cl.cagnotte[0] = 2.5f;
  cl.numClient[1] = 7;
  cl.cagnotte[1] = 4.5f;
  cl.nbClients = 2;
  return cl;
}

// Article 1: 1.50 kg, 2.00 litres, 3.25 euros.
inline TableArticles unArticle() {
  TableArticles a;
  a.ref[0] = 1;
  a.poids[0] = 1.5f;
  a.volume[0] = 2.0f;
  a.prix[0] = 3.25f;
  a.nbArticles = 1;
  return a;
}

}  // namespace chariot
