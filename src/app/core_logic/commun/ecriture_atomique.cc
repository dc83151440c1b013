#include "app/core_logic/commun/ecriture_atomique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string>

#include "app/core_logic/commun/dossier_donnees.h"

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
void balayer(const VerrouTenu& v, std::string_view prefixe) {
  Disque& disque = v.disque();
  const int dossier = v.dossier();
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

// Writes all of `contenu`; the errno of a failure, or 0. `ecrits` counts the bytes that went.
int ecrireTout(const VerrouTenu& v, int fd, std::string_view contenu, std::size_t& ecrits) {
  Disque& disque = v.disque();
  ecrits = 0;
  while (!contenu.empty()) {
    errno = 0;
    const ssize_t n = disque.ecrire(fd, contenu.data(), contenu.size());
    if (n < 0) return erreurSysteme();
    if (n == 0) return ENOSPC;
    contenu.remove_prefix(static_cast<std::size_t>(n));
    ecrits += static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads the whole of `fd` from where it stands into `texte`; the errno of a failure, or 0.
int lireTout(Disque& disque, int fd, std::string& texte) {
  char morceau[4096];
  for (;;) {
    errno = 0;
    const ssize_t n = disque.lire(fd, morceau, sizeof morceau);
    if (n < 0) return erreurSysteme();
    if (n == 0) return 0;
    texte.append(morceau, static_cast<std::size_t>(n));
  }
}

// Puts `ancien` back as the whole of `fd`, after a write that failed partway; whether it could.
bool remettre(const VerrouTenu& v, int fd, std::string_view ancien) {
  Disque& disque = v.disque();
  std::size_t ecrits = 0;
  return disque.positionner(fd, 0) == 0 && ecrireTout(v, fd, ancien, ecrits) == 0 &&
         disque.tronquer(fd, static_cast<off_t>(ancien.size())) == 0;
}

// Writes the new contents over the old ones in the file itself, padded with line ends to the old
// length, then cuts what is left of the old: a program killed before the cut leaves blank lines
// after the new rows, which read as nothing. The rows and their padding go in one write, so that a
// kill between two writes cannot leave new rows followed by old ones either. The old bytes, read
// first under the same lock, go back when the write fails partway.
void ecrireEnPlace(const VerrouTenu& v, const char* nom, std::string_view contenu, IssueEcriture& r) {
  Disque& disque = v.disque();
  const int dossier = v.dossier();
  r.enPlace = true;
  errno = 0;
  Descripteur fd(disque, disque.ouvrir(dossier, nom, O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valide()) {
    r.erreur = erreurSysteme();
    return;
  }
  struct stat st {};
  std::string ancien;
  errno = 0;
  if (disque.etat(fd.get(), st) != 0) {
    r.erreur = erreurSysteme();
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    r.erreur = EINVAL;
    return;
  }
  if (int erreur = lireTout(disque, fd.get(), ancien); erreur != 0) {
    r.erreur = erreur;
    return;
  }
  errno = 0;
  if (disque.positionner(fd.get(), 0) != 0) {
    r.erreur = erreurSysteme();
    return;
  }
  std::string complete(contenu);
  if (ancien.size() > complete.size()) complete.resize(ancien.size(), '\n');
  std::size_t ecrits = 0;
  if (int erreur = ecrireTout(v, fd.get(), complete, ecrits); erreur != 0) {
    r.erreur = erreur;
    if (ecrits > 0 && !remettre(v, fd.get(), ancien)) r.ecriture = Ecriture::Abimee;
    return;
  }
  // Every byte is in: the file reads as its new contents, whatever fails from here.
  r.ecriture = Ecriture::Faite;
  errno = 0;
  if (disque.tronquer(fd.get(), static_cast<off_t>(contenu.size())) != 0) r.synchronise = false;
  if (disque.synchroniser(fd.get()) != 0) r.synchronise = false;
  if (fd.fermer() != 0) r.synchronise = false;
}

}  // namespace

IssueEcriture remplacerFichier(const VerrouTenu& v, const char* nom, std::string_view contenu, mode_t modeNouveau) {
  Disque& disque = v.disque();
  const int dossier = v.dossier();
  IssueEcriture r;
  mode_t mode = modeNouveau & ~umaskCourant() & 07777;
  struct stat st {};
  errno = 0;
  const bool existe = disque.etatDe(dossier, nom, st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!existe && errno != ENOENT) {
    // Not knowing what stands there, a new file could undo its mode or its links.
    r.erreur = erreurSysteme();
    return r;
  }
  if (existe) {
    if (S_ISLNK(st.st_mode)) {
      r.erreur = ELOOP;
      r.lien = true;
      return r;
    }
    // Refused before anything is written, as an open for writing would be.
    errno = 0;
    Descripteur essai(disque, disque.ouvrir(dossier, nom, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!essai.valide()) {
      r.erreur = erreurSysteme();
      return r;
    }
    essai.fermer();
    // Only a regular file can be replaced by another: never a device or a pipe.
    if (!S_ISREG(st.st_mode)) {
      r.erreur = EINVAL;
      return r;
    }
    mode = st.st_mode & 07777;
    // A rename would split a file of several hard links in two: the other names would keep the
    // old contents.
    if (st.st_nlink > 1) {
      ecrireEnPlace(v, nom, contenu, r);
      return r;
    }
  }

  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name + ".".
  std::string prefixe = ".";
  prefixe += nom;
  prefixe += '.';
  balayer(v, prefixe);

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
      ecrireEnPlace(v, nom, contenu, r);
      return r;
    }
    r.erreur = erreur;
    return r;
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
  std::size_t ecrits = 0;
  if (erreur == 0) erreur = ecrireTout(v, fd.get(), contenu, ecrits);
  // Until the rename, the target holds its old contents: a temporary file that might not reach
  // the disk whole is not put in its place.
  errno = 0;
  if (erreur == 0 && disque.synchroniser(fd.get()) != 0) erreur = erreurSysteme();
  errno = 0;
  if (fd.fermer() != 0 && erreur == 0) erreur = erreurSysteme();
  errno = 0;
  if (erreur == 0 && disque.renommer(dossier, modele.c_str(), nom) != 0) erreur = erreurSysteme();
  if (erreur != 0) {
    disque.supprimer(dossier, modele.c_str());
    r.erreur = erreur;
    return r;
  }
  r.ecriture = Ecriture::Faite;
  // Make the rename itself last through a power cut. The file is whole either way, but the caller
  // tells the user that the change might not survive one.
  if (disque.synchroniser(dossier) != 0) r.dossierSynchronise = false;
  return r;
}

int supprimerFichier(const VerrouTenu& v, const char* nom) {
  errno = 0;
  if (v.disque().supprimer(v.dossier(), nom) == 0 || errno == ENOENT) return 0;
  return erreurSysteme();
}

}  // namespace chariot
