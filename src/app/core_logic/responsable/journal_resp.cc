#include "app/core_logic/responsable/journal_resp.h"

#include <algorithm>
#include <cassert>

#include "app/core_logic/client/recherche.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

Application appliquer(const ChangementArticle& ch, std::span<std::int32_t> ref, std::span<float> poids,
                      std::span<float> volume, std::span<float> prix, std::int32_t& nbArticles, std::int32_t capacite) {
  const std::int32_t i = trouver_index_article(ch.cle, ref, nbArticles);
  switch (ch.operation) {
    case Operation::Ajout: {
      // A full table is told first, whether or not the reference is there.
      if (nbArticles >= capacite) return Application::TablePleine;
      if (i >= 0) return Application::DejaPresente;
      const std::size_t k = indice(nbArticles++);
      ref[k] = ch.cle;
      poids[k] = ch.poids;
      volume[k] = ch.volume;
      prix[k] = ch.prix;
      return Application::Appliquee;
    }
    case Operation::Modification:
      if (i < 0) return Application::Absente;
      poids[indice(i)] = ch.poids;
      volume[indice(i)] = ch.volume;
      prix[indice(i)] = ch.prix;
      return Application::Appliquee;
    case Operation::Suppression:
      if (i < 0) return Application::Absente;
      fermerTrou(i, nbArticles, ref, poids, volume, prix);
      return Application::Appliquee;
  }
  return Application::Absente;
}

namespace {
// A change of card state, the one that needs neither the kitties nor the count by reference.
Application appliquerEtatCarte(const ChangementClient& ch, std::span<const std::int32_t> numClient,
                               std::span<std::int32_t> etat, std::int32_t nbClients) {
  const std::int32_t i = trouver_index_client(ch.cle, numClient, nbClients);
  if (i < 0) return Application::Absente;
  etat[indice(i)] = ch.etat;
  return Application::Appliquee;
}
}  // namespace

Application appliquer(const ChangementClient& ch, std::span<std::int32_t> numClient, std::span<float> cagnotte,
                      std::span<std::int32_t> etat, std::int32_t& nbClients, std::int32_t capacite) {
  const std::int32_t i = trouver_index_client(ch.cle, numClient, nbClients);
  switch (ch.operation) {
    case Operation::Ajout: {
      if (nbClients >= capacite) return Application::TablePleine;
      if (i >= 0) return Application::DejaPresente;
      const std::size_t k = indice(nbClients++);
      numClient[k] = ch.cle;
      cagnotte[k] = 0;
      etat[k] = ch.etat;
      return Application::Appliquee;
    }
    case Operation::Modification:
      return appliquerEtatCarte(ch, numClient, etat, nbClients);
    case Operation::Suppression:
      if (i < 0) return Application::Absente;
      fermerTrou(i, nbClients, numClient, cagnotte, etat);
      return Application::Appliquee;
  }
  return Application::Absente;
}

Application JournalArticles::noterEtAppliquer(const ChangementArticle& ch, std::span<std::int32_t> ref,
                                              std::span<float> poids, std::span<float> volume, std::span<float> prix,
                                              std::int32_t& nbArticles, std::int32_t capacite) {
  place();
  const Application r = appliquer(ch, ref, poids, volume, prix, nbArticles, capacite);
  if (r == Application::Appliquee) noter(ch);
  return r;
}

Application JournalClients::noterEtAppliquer(const ChangementClient& ch, std::span<std::int32_t> numClient,
                                             std::span<float> cagnotte, std::span<std::int32_t> etat,
                                             std::int32_t& nbClients, std::int32_t capacite) {
  place();
  const Application r = appliquer(ch, numClient, cagnotte, etat, nbClients, capacite);
  if (r == Application::Appliquee) noter(ch);
  return r;
}

Application JournalClients::noterEtAppliquerEtatCarte(std::int32_t numero, std::int32_t etat,
                                                      std::span<const std::int32_t> numClient,
                                                      std::span<std::int32_t> etats, std::int32_t nbClients) {
  place();
  const ChangementClient ch = ChangementClient::etatCarte(numero, etat);
  const Application r = appliquerEtatCarte(ch, numClient, etats, nbClients);
  if (r == Application::Appliquee) noter(ch);
  return r;
}

template <class Ch>
std::size_t Journal<Ch>::nombre() const {
  return static_cast<std::size_t>(
      std::count(vivants_.begin(), vivants_.begin() + static_cast<std::ptrdiff_t>(n_), true));
}

template <class Ch>
std::size_t Journal<Ch>::dernier(std::int32_t cle) const {
  for (std::size_t i = n_; i-- > 0;) {
    if (entrees_[i].cle == cle && vivants_[i]) return i;
  }
  return n_;
}

template <class Ch>
void Journal<Ch>::place() {
  if (n_ < entrees_.size()) return;
  // Drop the cancelled entries, keeping the order of the others.
  std::size_t garde = 0;
  for (std::size_t i = 0; i < n_; ++i) {
    if (vivants_[i]) {
      entrees_[garde] = entrees_[i];
      vivants_[garde++] = true;
    }
  }
  n_ = garde;
  assert(n_ < entrees_.size() && "the live entries of a session fit in the journal");
}

template <class Ch>
void Journal<Ch>::noter(const Ch& ch) {
  switch (ch.operation) {
    case Operation::Ajout:
      // An addition is a row of its own: it is appended, with nothing to search for.
      break;
    case Operation::Modification:
      if (const std::size_t i = dernier(ch.cle); i < n_ && entrees_[i].operation != Operation::Suppression) {
        // The row's last change takes the new values: an addition stays an addition.
        const Operation op = entrees_[i].operation;
        entrees_[i] = ch;
        entrees_[i].operation = op;
        return;
      }
      break;
    case Operation::Suppression:
      if (const std::size_t i = dernier(ch.cle); i < n_) {
        const bool ajoutee = entrees_[i].operation == Operation::Ajout;
        if (ajoutee || entrees_[i].operation == Operation::Modification) vivants_[i] = false;
        // The row the session added: as if it had never been.
        if (ajoutee) return;
      }
      break;
  }
  ajouter(ch);
}

template <class Ch>
void Journal<Ch>::ajouter(const Ch& ch) {
  entrees_[n_] = ch;
  vivants_[n_] = true;
  ++n_;
}

template class Journal<ChangementArticle>;
template class Journal<ChangementClient>;

namespace {
// Names an article change that no longer applies to the table as the file holds it now.
void direArticleNonApplique(Console& c, const ChangementArticle& ch, Application r) {
  switch (ch.operation) {
    case Operation::Ajout:
      if (r == Application::TablePleine) {
        c.alerter("Ajout de l'article %d non enregistré : le tableau des articles est plein.", ch.cle);
      } else {
        c.alerter("Ajout de l'article %d non enregistré : une autre session a ajouté cette référence entre-temps.",
                  ch.cle);
      }
      break;
    case Operation::Modification:
      c.alerter("Modification de l'article %d non enregistrée : une autre session l'a supprimé entre-temps.", ch.cle);
      break;
    case Operation::Suppression:
      c.alerter("Suppression de l'article %d non enregistrée : une autre session l'a déjà supprimé.", ch.cle);
      break;
  }
}

void direClientNonApplique(Console& c, const ChangementClient& ch, Application r) {
  switch (ch.operation) {
    case Operation::Ajout:
      if (r == Application::TablePleine) {
        c.alerter("Ajout du client %d non enregistré : le tableau des clients est plein.", ch.cle);
      } else {
        c.alerter("Ajout du client %d non enregistré : une autre session a ajouté ce client entre-temps.", ch.cle);
      }
      break;
    case Operation::Modification:
      c.alerter(
          "Changement d'état de la carte du client %d non enregistré : une autre session a supprimé ce client "
          "entre-temps.",
          ch.cle);
      break;
    case Operation::Suppression:
      c.alerter("Suppression du client %d non enregistrée : une autre session l'a déjà supprimé.", ch.cle);
      break;
  }
}
}  // namespace

void rejouerArticles(Console& c, const JournalArticles& journal, TableArticles& a) {
  journal.pourChaque([&](const ChangementArticle& ch) {
    const Application r = appliquer(ch, a.ref, a.poids, a.volume, a.prix, a.nbArticles, CAPACITE);
    if (r != Application::Appliquee) direArticleNonApplique(c, ch, r);
  });
}

void rejouerClients(Console& c, const JournalClients& journal, TableClients& cl) {
  journal.pourChaque([&](const ChangementClient& ch) {
    const Application r = appliquer(ch, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, CAPACITE);
    if (r != Application::Appliquee) direClientNonApplique(c, ch, r);
  });
}

void reprendreArticles(Console& c, std::span<const ChangementArticle> changements, JournalArticles& journal,
                       TableArticles& a) {
  for (const ChangementArticle& ch : changements) {
    const Application r = journal.noterEtAppliquer(ch, a.ref, a.poids, a.volume, a.prix, a.nbArticles, CAPACITE);
    if (r != Application::Appliquee) direArticleNonApplique(c, ch, r);
  }
}

void reprendreClients(Console& c, std::span<const ChangementClient> changements, JournalClients& journal,
                      TableClients& cl) {
  for (const ChangementClient& ch : changements) {
    const Application r = journal.noterEtAppliquer(ch, cl.numClient, cl.cagnotte, cl.etat, cl.nbClients, CAPACITE);
    if (r != Application::Appliquee) direClientNonApplique(c, ch, r);
  }
}

}  // namespace chariot
