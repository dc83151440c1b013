#include "app/core_logic/responsable/journal_resp.h"

#include <cassert>

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/responsable/operations_articles.h"
#include "app/core_logic/responsable/operations_clients.h"

namespace chariot {

std::size_t JournalTable::dernier(std::int32_t cle) const {
  for (std::size_t i = n_; i-- > 0;) {
    if (entrees_[i].vivant && entrees_[i].cle == cle) return i;
  }
  return n_;
}

void JournalTable::ajouter(const Changement& c) {
  if (n_ == entrees_.size()) {
    // Drop the cancelled entries, keeping the order of the others.
    std::size_t garde = 0;
    for (std::size_t i = 0; i < n_; ++i) {
      if (entrees_[i].vivant) entrees_[garde++] = entrees_[i];
    }
    n_ = garde;
  }
  // Live entries stand for rows loaded or present (at most three per row): never this many.
  assert(n_ < entrees_.size());
  if (n_ == entrees_.size()) return;
  entrees_[n_] = c;
  entrees_[n_].vivant = true;
  ++n_;
}

void JournalTable::noterAjout(const Changement& c) {
  Changement a = c;
  a.operation = Operation::Ajout;
  ajouter(a);
}

void JournalTable::noterModification(const Changement& c) {
  const std::size_t i = dernier(c.cle);
  if (i < n_ && entrees_[i].operation != Operation::Suppression) {
    // The row's last change takes the new values: an addition stays an addition.
    const Operation op = entrees_[i].operation;
    entrees_[i] = c;
    entrees_[i].operation = op;
    return;
  }
  Changement m = c;
  m.operation = Operation::Modification;
  ajouter(m);
}

void JournalTable::noterSuppression(std::int32_t cle) {
  std::size_t i = dernier(cle);
  if (i < n_ && entrees_[i].operation == Operation::Ajout) {
    entrees_[i].vivant = false;  // the row the session added: as if it had never been
    return;
  }
  if (i < n_ && entrees_[i].operation == Operation::Modification) entrees_[i].vivant = false;
  Changement s;
  s.operation = Operation::Suppression;
  s.cle = cle;
  ajouter(s);
}

void rejouerArticles(Console& c, const JournalTable& journal, TableArticles& a) {
  journal.pourChaque([&](const Changement& ch) {
    const std::int32_t i = trouver_index_article(ch.cle, a.ref, a.nbArticles);
    switch (ch.operation) {
      case Operation::Ajout:
        if (a.nbArticles >= CAPACITE) {
          c.alerter("Ajout de l'article %d non enregistré : le tableau des articles est plein.", ch.cle);
        } else if (i >= 0) {
          c.alerter("Ajout de l'article %d non enregistré : une autre session a ajouté cette référence entre-temps.",
                    ch.cle);
        } else {
          const std::size_t k = indice(a.nbArticles++);
          a.ref[k] = ch.cle;
          a.poids[k] = ch.poids;
          a.volume[k] = ch.volume;
          a.prix[k] = ch.prix;
        }
        break;
      case Operation::Modification:
        if (i < 0) {
          c.alerter("Modification de l'article %d non enregistrée : une autre session l'a supprimé entre-temps.",
                    ch.cle);
        } else {
          a.poids[indice(i)] = ch.poids;
          a.volume[indice(i)] = ch.volume;
          a.prix[indice(i)] = ch.prix;
        }
        break;
      case Operation::Suppression:
        if (i < 0) {
          c.alerter("Suppression de l'article %d non enregistrée : une autre session l'a déjà supprimé.", ch.cle);
        } else {
          retirerArticle(a.ref, a.poids, a.volume, a.prix, a.nbArticles, i);
        }
        break;
    }
  });
}

void rejouerClients(Console& c, const JournalTable& journal, TableClients& cl) {
  journal.pourChaque([&](const Changement& ch) {
    const std::int32_t i = trouver_index_client(ch.cle, cl.numClient, cl.nbClients);
    switch (ch.operation) {
      case Operation::Ajout:
        if (cl.nbClients >= CAPACITE) {
          c.alerter("Ajout du client %d non enregistré : le tableau des clients est plein.", ch.cle);
        } else if (i >= 0) {
          c.alerter("Ajout du client %d non enregistré : une autre session a ajouté ce client entre-temps.", ch.cle);
        } else {
          const std::size_t k = indice(cl.nbClients++);
          cl.numClient[k] = ch.cle;
          cl.cagnotte[k] = 0;
          cl.etat[k] = ch.etat;
        }
        break;
      case Operation::Modification:
        if (i < 0) {
          c.alerter(
              "Changement d'état de la carte du client %d non enregistré : une autre session a supprimé ce client "
              "entre-temps.",
              ch.cle);
        } else {
          cl.etat[indice(i)] = ch.etat;
        }
        break;
      case Operation::Suppression:
        if (i < 0) {
          c.alerter("Suppression du client %d non enregistrée : une autre session l'a déjà supprimé.", ch.cle);
        } else {
          retirerClient(cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, i);
        }
        break;
    }
  });
}

}  // namespace chariot
