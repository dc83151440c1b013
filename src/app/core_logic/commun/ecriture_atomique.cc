#include "app/core_logic/commun/ecriture_atomique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string>

namespace chariot {

namespace {
// What a temporary file's name carries after ".<name>.", so that the sweep of leftovers can never
// take a file of the user's for one of ours.
constexpr std::string_view MARQUE_TEMPORAIRE = "chariot-";

// The error of the call that just failed; never 0, which would read as a success.
int erreurSysteme() { return errno != 0 ? errno : EIO; }

mode_t umaskCourant() {
  mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

// The folder part of a path, with its final '/', or "" for a bare name.
std::string dossierDe(const std::string& chemin) {
  const std::size_t barre = chemin.rfind('/');
  return barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
}

// The file that a save really replaces, relative to `dossier`: the end of a chain of links,
// existing or not, so that a link stays a link and the file it leads to gets the new contents.
int cibleReelle(Disque& disque, int dossier, const char* nom, std::string& cible) {
  cible = nom;
  for (int sauts = 0; sauts < 40; ++sauts) {
    struct stat st {};
    if (disque.etatDe(dossier, cible.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char lien[PATH_MAX];
    errno = 0;
    const ssize_t n = disque.lireLien(dossier, cible.c_str(), lien, sizeof lien);
    if (n < 0) return erreurSysteme();
    if (n == 0 || static_cast<std::size_t>(n) >= sizeof lien) return ENAMETOOLONG;
    std::string suite(lien, static_cast<std::size_t>(n));
    if (suite.front() == '/') {
      cible = suite;
    } else {
      cible = dossierDe(cible);
      cible += suite;
    }
  }
  return ELOOP;
}

// Whether `nom` is one of our temporary files for the target whose prefix is ".<name>.".
bool estTemporaire(std::string_view nom, std::string_view prefixe) {
  if (nom.size() != prefixe.size() + MARQUE_TEMPORAIRE.size() + LONGUEUR_ALEA_TEMPORAIRE) return false;
  if (!nom.starts_with(prefixe)) return false;
  nom.remove_prefix(prefixe.size());
  if (!nom.starts_with(MARQUE_TEMPORAIRE)) return false;
  nom.remove_prefix(MARQUE_TEMPORAIRE.size());
  for (char c : nom) {
    if (ALPHABET_TEMPORAIRE.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Removes the temporary files that saves of the same target left when their program was killed
// outright. A save in progress holds a lock on its temporary file; a killed one holds none.
void balayer(Disque& disque, int dossier, std::string_view prefixe) {
  disque.lister(dossier, [&](const char* nom) {
    if (!estTemporaire(nom, prefixe)) return;
    const Descripteur fd(disque, disque.ouvrir(dossier, nom, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valide()) return;
    struct stat st {};
    if (disque.etat(fd.get(), st) == 0 && S_ISREG(st.st_mode) && disque.verrouiller(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      disque.supprimer(dossier, nom);
    }
  });
}

int ecrireTout(Disque& disque, int fd, std::string_view contenu) {
  while (!contenu.empty()) {
    errno = 0;
    const ssize_t n = disque.ecrire(fd, contenu.data(), contenu.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return erreurSysteme();
    if (n == 0) return ENOSPC;
    contenu.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Writes the new contents over the old ones in the file itself, padded with line ends to the old
// length, then cuts what is left of the old: a program killed before the cut leaves blank lines
// after the new rows, which read as nothing. The rows and their padding go in one write, so that a
// kill between two writes cannot leave new rows followed by old ones either.
int ecrireEnPlace(Disque& disque, int dossier, const char* nom, std::string_view contenu) {
  errno = 0;
  Descripteur fd(disque, disque.ouvrir(dossier, nom, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valide()) return erreurSysteme();
  struct stat st {};
  errno = 0;
  int erreur = disque.etat(fd.get(), st) != 0 ? erreurSysteme() : 0;
  if (erreur == 0) {
    std::string complete(contenu);
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > complete.size()) {
      complete.resize(static_cast<std::size_t>(st.st_size), '\n');
    }
    erreur = ecrireTout(disque, fd.get(), complete);
  }
  errno = 0;
  if (erreur == 0 && disque.tronquer(fd.get(), static_cast<off_t>(contenu.size())) != 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd.get()) != 0) erreur = erreurSysteme();
  errno = 0;
  if (fd.fermer() != 0 && erreur == 0) erreur = erreurSysteme();
  return erreur;
}

}  // namespace

namespace {
// The errno of the first failure, or 0; `b` says how a save that succeeded went.
int ecrire(Disque& disque, int dossierDonne, const char* nomDonne, std::string_view contenu, mode_t modeNouveau,
           BilanEcriture& b) {
  b = BilanEcriture{};

  std::string cible;
  if (int erreur = cibleReelle(disque, dossierDonne, nomDonne, cible); erreur != 0) return erreur;
  const std::string dossierTexte = dossierDe(cible);
  const std::string nom = cible.substr(dossierTexte.size());
  // The target's own folder: the one given, or the one a link leads to.
  Descripteur dossierCible;
  int dossier = dossierDonne;
  if (!dossierTexte.empty()) {
    errno = 0;
    dossierCible =
        Descripteur(disque, disque.ouvrir(dossierDonne, dossierTexte.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dossierCible.valide()) return erreurSysteme();
    dossier = dossierCible.get();
  }

  mode_t mode = modeNouveau & ~umaskCourant() & 07777;
  struct stat st {};
  const bool existe = disque.etatDe(dossier, nom.c_str(), st, 0) == 0;
  if (existe) {
    // Refused before anything is written, as an open for writing would be.
    errno = 0;
    Descripteur essai(disque, disque.ouvrir(dossier, nom.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!essai.valide()) return erreurSysteme();
    essai.fermer();
    // Only a regular file can be replaced by another: never a device or a pipe.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    mode = st.st_mode & 07777;
    // A rename would split a file of several hard links in two: the other names would keep the
    // old contents.
    if (st.st_nlink > 1) {
      b.enPlace = true;
      return ecrireEnPlace(disque, dossier, nom.c_str(), contenu);
    }
  }

  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name + ".".
  std::string prefixe = ".";
  prefixe += nom;
  prefixe += '.';
  balayer(disque, dossier, prefixe);

  std::string modele = prefixe;
  modele += MARQUE_TEMPORAIRE;
  modele += "XXXXXX";
  errno = 0;
  Descripteur fd(disque, disque.creerTemporaire(dossier, modele.data()));
  if (!fd.valide()) {
    const int erreur = erreurSysteme();
    // A folder that takes no new file, around a file that may be written: write it in place
    // rather than fail a save that a plain write would manage. Never on a full disk or a
    // read-only file system, where the in-place write could only make things worse.
    if (existe && (erreur == EACCES || erreur == EPERM)) {
      b.enPlace = true;
      return ecrireEnPlace(disque, dossier, nom.c_str(), contenu);
    }
    return erreur;
  }
  // The lock tells a later save that this temporary file is in use; it lives on its own
  // descriptor so that the checked close below is the writing descriptor's last one.
  const Descripteur verrou(disque, disque.ouvrir(dossier, modele.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (verrou.valide()) disque.verrouiller(verrou.get(), LOCK_EX | LOCK_NB);

  int erreur = 0;
  // Best effort: only root may give a file away, but a member of the file's group may still give it
  // that group back, so that a file kept from the folder's other users stays so.
  if (existe && disque.changerProprietaire(fd.get(), st.st_uid, st.st_gid) != 0) {
    (void)disque.changerProprietaire(fd.get(), static_cast<uid_t>(-1), st.st_gid);
  }
  errno = 0;
  if (disque.changerMode(fd.get(), mode) != 0) erreur = erreurSysteme();
  if (erreur == 0) erreur = ecrireTout(disque, fd.get(), contenu);
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd.get()) != 0) erreur = erreurSysteme();
  errno = 0;
  if (fd.fermer() != 0 && erreur == 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.renommer(dossier, modele.c_str(), nom.c_str()) != 0) erreur = erreurSysteme();
  if (erreur != 0) {
    disque.supprimer(dossier, modele.c_str());
    return erreur;
  }

  // Make the rename itself last through a power cut. The file is whole either way, but the caller
  // tells the user that the change might not survive one.
  errno = 0;
  if (disque.synchroniser(dossier) != 0) b.dossierSynchronise = false;
  return 0;
}

}  // namespace

IssueEcriture ecrireAtomiquement(Disque& disque, int dossier, const char* nom, std::string_view contenu,
                                 mode_t modeNouveau) {
  IssueEcriture r;
  r.erreur = ecrire(disque, dossier, nom, contenu, modeNouveau, r.bilan);
  return r;
}

}  // namespace chariot
