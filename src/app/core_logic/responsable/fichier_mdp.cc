#include "app/core_logic/responsable/fichier_mdp.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/format.h"
#include "app/core_logic/commun/lecteur.h"
#include "app/core_logic/responsable/cesar.h"

namespace chariot {

namespace {
// The first bytes of a file, read once, then handed to a reader.
class Debut final : public Lecteur::Source {
 public:
  Debut(const char* octets, std::size_t n) : octets_(octets), reste_(n) {}
  ssize_t lire(void* tampon, std::size_t n) override {
    const std::size_t k = n < reste_ ? n : reste_;
    std::memcpy(tampon, octets_, k);
    octets_ += k;
    reste_ -= k;
    return static_cast<ssize_t>(k);
  }

 private:
  const char* octets_;
  std::size_t reste_;
};
}  // namespace

LectureMDP lireFichierMDP(const LectureDossier& l) {
  FichierLu fichier;
  const ResultatOuverture o = ouvrirEnLecture(l, FichierDonnees::MotDePasse, fichier);
  if (o.ouverture != Ouverture::Ouverte) {
    // A missing file is no system failure; a link has had its own line.
    const bool raisonSysteme = o.ouverture != Ouverture::Absente && o.erreur != ELOOP;
    return {std::nullopt, raisonSysteme ? o.erreur : 0};
  }
  // One byte past the limit tells a file that goes on beyond it.
  char debut[LONGUEUR_MAX_FICHIER_MDP + 1];
  std::size_t n = 0;
  while (n < sizeof debut) {
    const ssize_t k = fichier.lire(debut + n, sizeof debut - n);
    if (k < 0) return {std::nullopt, errno != 0 ? errno : EIO};
    if (k == 0) break;
    n += static_cast<std::size_t>(k);
  }
  const bool auDela = n > LONGUEUR_MAX_FICHIER_MDP;
  // The byte past the limit is read too: it tells whether the shift ends at the limit or goes on.
  Debut source(debut, n);
  Lecteur lecteur(source);
  MotDePasseStocke stocke;
  if (lecteur.lireMot(stocke.chiffre) != Lu::Oui || lecteur.lireEntier(stocke.decalage) != Lu::Oui) return {};
  // The shift must end within the limit: when the file goes on beyond it, a byte after the shift
  // has to be left to show that neither it nor the word ran past the limit.
  if (auDela && !lecteur.aDuTexte()) return {};
  couperAuZero(stocke.chiffre);
  return {std::move(stocke), 0};
}

std::int32_t verifierMDP(std::string& mdp, const std::string& stocke, std::int32_t decalage) {
  couperAuZero(mdp);
  dechiffrerCesar(mdp, decalage);
  return stocke == mdp ? MDP_CORRECT : MDP_INCORRECT;
}

std::int32_t decodageMDP(DossierDonnees& dossier, std::string& mdp, int& raison) {
  LectureMDP lu;
  // Under the data lock, so that a password change is seen whole or not at all.
  dossier.sousVerrou([&](const LectureDossier& l) { lu = lireFichierMDP(l); });
  raison = lu.raison;
  if (!lu.stocke) return MDP_FICHIER_ILLISIBLE;
  return verifierMDP(mdp, lu.stocke->chiffre, lu.stocke->decalage);
}

namespace {
// The password file's part in a save: replaced whole, nothing read again (of two changes at once,
// the last one wins); a new file gets mode 0600, since it holds a secret.
class SauvegardeMotDePasse final : public FichierASauver {
 public:
  SauvegardeMotDePasse(const std::string& chiffre, std::int32_t decalage)
      : FichierASauver(FichierDonnees::MotDePasse, 0600), chiffre_(chiffre), decalage_(decalage) {}
  bool fusionner(Console&, Texte& contenu) override {
    contenu.ecrire("%s %d", chiffre_, decalage_);
    return true;
  }
  void direEchec(Console& c, int) const override { c.signaler("Erreur lors de l'ouverture du fichier.\n"); }

 private:
  const std::string& chiffre_;
  std::int32_t decalage_;
};
}  // namespace

std::int32_t enregistrerMotDePasse(DossierDonnees& dossier, std::string& mdp, std::int32_t decalage) {
  std::string chiffre = mdp;
  couperAuZero(chiffre);
  if (chiffre.empty()) return MDP_NON_ENREGISTRE;  // a file without its word lets nobody in again
  chiffrementCesar(chiffre, decalage);
  SauvegardeMotDePasse fichier(chiffre, decalage);
  dossier.sauvegarder({&fichier});
  if (!fichier.enregistre()) return MDP_NON_ENREGISTRE;
  mdp = chiffre;
  return MDP_ENREGISTRE;
}

std::int32_t verifModifMDP(Console& c, DossierDonnees& dossier, std::string& nouveau, const std::string& confirmation,
                           std::int32_t decalage) {
  // Compared as C strings: up to the first NUL byte of each.
  if (std::string_view(nouveau.c_str()) != std::string_view(confirmation.c_str())) {
    c.signaler("\tLes mot de passe ne sont pas identiques !\n");
    return MDP_NON_ENREGISTRE;
  }
  return enregistrerMotDePasse(dossier, nouveau, decalage);
}

}  // namespace chariot
