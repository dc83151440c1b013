#include "app/core_logic/responsable/fichier_mdp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>

#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/descripteur.h"
#include "app/core_logic/commun/ecriture_atomique.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/format.h"
#include "app/core_logic/commun/lecteur.h"
#include "app/core_logic/commun/verrou_donnees.h"
#include "app/core_logic/responsable/cesar.h"

namespace chariot {

void couperAuZero(std::string& mot) {
  if (auto zero = mot.find('\0'); zero != std::string::npos) mot.resize(zero);
}

bool lireFichierMDP(std::string& stocke, std::int32_t& decalage) {
  // Not blocking on the open, and reading only a regular file: a pipe in its place must not hang
  // the login. Read under the data lock, so that a password change is seen whole or not at all.
  const VerrouDonnees verrou(DOSSIER_DONNEES);
  const Descripteur fd(::open(FICHIER_MDP, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valide()) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Lecteur lecteur(fd.get());
  const bool lu = lecteur.lireMot(stocke) == Lu::Oui && lecteur.lireEntier(decalage) == Lu::Oui;
  couperAuZero(stocke);
  return lu;
}

std::int32_t verifierMDP(std::string& mdp, const std::string& stocke, std::int32_t decalage) {
  couperAuZero(mdp);
  dechiffrerCesar(mdp, decalage);
  return stocke == mdp ? MDP_CORRECT : MDP_INCORRECT;
}

std::int32_t decodageMDP(std::string& mdp) {
  std::string stocke;
  std::int32_t decalage = 0;
  if (!lireFichierMDP(stocke, decalage)) return MDP_FICHIER_ILLISIBLE;
  return verifierMDP(mdp, stocke, decalage);
}

std::int32_t enregistrerMotDePasse(Console& c, std::string& mdp, std::int32_t decalage) {
  std::string chiffre = mdp;
  couperAuZero(chiffre);
  if (chiffre.empty()) return MDP_NON_ENREGISTRE;  // a file without its word lets nobody in again
  chiffrementCesar(chiffre, decalage);
  Texte contenu;
  contenu.ecrire("%s %d", chiffre, decalage);
  BilanEcriture bilan;
  int erreur = 0;
  {
    // Replaced whole: of two changes at once, the last one wins.
    const VerrouDonnees verrou(DOSSIER_DONNEES);
    erreur = ecrireAtomiquement(FICHIER_MDP, contenu.contenu(), 0600, disqueReel(), &bilan);
  }
  if (erreur != 0) {
    c.signaler("Erreur lors de l'ouverture du fichier.\n");
    return MDP_NON_ENREGISTRE;
  }
  if (!bilan.dossierSynchronise) avertirDossierNonSynchronise(c, FICHIER_MDP);
  mdp = chiffre;
  return MDP_ENREGISTRE;
}

std::int32_t verifModifMDP(Console& c, std::string& nouveau, const std::string& confirmation,
                           std::int32_t decalage) {
  // Compared as C strings: up to the first NUL byte of each.
  if (std::string_view(nouveau.c_str()) != std::string_view(confirmation.c_str())) {
    c.signaler("\tLes mot de passe ne sont pas identiques !\n");
    return MDP_NON_ENREGISTRE;
  }
  return enregistrerMotDePasse(c, nouveau, decalage);
}

}  // namespace chariot
