// The data folder "donnee" and its three files, as every session shares them.
//
// One lock guards the folder: flock(LOCK_EX) on a descriptor of the folder itself, so it leaves no
// file behind and a shop's own scripts can take it with flock(1) on the folder. It is held only for
// a read, or for a read, merge and write; never while the program waits for an answer. While it is
// held:
// - every file call goes through the descriptor of the folder that was locked (a folder put in
//   the place of "donnee" meanwhile is locked in its turn, never written unlocked);
// - job-control stops (Ctrl-Z, a background read or write) wait until it is let go, so that a
//   stopped session never keeps the shop waiting;
// - nothing is written to the screen: what a locked step has to say goes out once the lock is let
//   go, in order, so that a terminal paused with Ctrl-S cannot hold the lock either.
// A session that waits about a second for the lock says so once, and goes on waiting. A lock the
// system refuses (ENOLCK; a network file system) still lets the files be read, but none is
// written.
//
// A save is one unit (SauvegardeEnCours): from its start, the wait for the lock included, to its
// last message, Ctrl-C, a closed window and the other ending signals wait, then take their usual
// effect; SIGKILL alone still ends a session that waits for a lock nobody lets go.
//
// Every system call on the folder and its files goes through the disk seam (disque.h). The
// formats of the files are not known here: their owners read rows through a Lecteur over a
// FichierLu, and hand whole contents to ecrireFichier.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/core_logic/commun/disque.h"
#include "app/core_logic/commun/ecriture_atomique.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

class Console;

// The three data files.
enum class FichierDonnees {
  Articles,    // donnee/articles.txt
  Clients,     // donnee/client.txt
  MotDePasse,  // donnee/mdp.txt
};

// The path of a data file as the messages name it, relative to the working directory.
const char* cheminFichier(FichierDonnees f);

// What a hold of the lock got.
enum class EtatVerrou {
  Tenu,         // the lock is held: the files may be read and written
  Refuse,       // the system refused the lock: the files may be read, none is written
  SansVerrou,   // the folder cannot be opened for a lock (it may not be listed): used unlocked
  SansDossier,  // the folder cannot be opened at all: every file call fails with its error
};

class DossierDonnees;

// The proof, for the functions that read and write the files, that the lock was asked for; it is
// let go when this goes. Only DossierDonnees::sousVerrou makes one.
class VerrouTenu {
 public:
  VerrouTenu(const VerrouTenu&) = delete;
  VerrouTenu& operator=(const VerrouTenu&) = delete;
  ~VerrouTenu() = default;

  EtatVerrou etat() const { return etat_; }
  // Why the lock was refused, or why the folder cannot be opened; 0 when held.
  int erreur() const { return erreur_; }

 private:
  friend class DossierDonnees;
  friend struct AccesVerrou;
  explicit VerrouTenu(DossierDonnees& dossier);

  DossierDonnees& dossier_;
  Descripteur fd_;  // the locked folder; closing it lets the lock go
  EtatVerrou etat_ = EtatVerrou::SansDossier;
  int erreur_ = 0;
};

// The folder of one run, its disk and its console.
class DossierDonnees {
 public:
  // `chemin` is the folder's path, "donnee" for the program; `c` tells the waits and takes what a
  // locked step prints.
  explicit DossierDonnees(Console& c, Disque& disque = disqueReel(), const char* chemin = "donnee");
  DossierDonnees(const DossierDonnees&) = delete;
  DossierDonnees& operator=(const DossierDonnees&) = delete;

  // At start-up, before anything else is printed: when the folder is missing, one line on standard
  // error names it and the working directory, since the tables then start empty and cannot be
  // saved.
  void signalerSiAbsent();

  // Takes the lock (waiting as long as another run holds it), runs `etape` with the proof, lets
  // the lock go, then writes out what `etape` printed. Job-control stops wait from before the lock
  // is taken until it is let go.
  void sousVerrou(const std::function<void(const VerrouTenu&)>& etape);

  Disque& disque() { return disque_; }
  Console& console() { return console_; }
  const char* chemin() const { return chemin_; }
  // Whether a save unit is in progress (ecrireFichier needs one).
  bool enSauvegarde() const { return sauvegardes_ > 0; }

 private:
  friend class SauvegardeEnCours;
  Console& console_;
  Disque& disque_;
  const char* chemin_;
  int sauvegardes_ = 0;
};

// A save as one unit, for its lifetime: SIGINT, SIGTERM, SIGHUP and SIGQUIT are held, then take
// their usual effect when it ends; a file size limit makes the write fail (EFBIG) instead of
// killing the program. Made before the save takes the lock, ended after its last message.
class SauvegardeEnCours {
 public:
  explicit SauvegardeEnCours(DossierDonnees& dossier);
  ~SauvegardeEnCours();
  SauvegardeEnCours(const SauvegardeEnCours&) = delete;
  SauvegardeEnCours& operator=(const SauvegardeEnCours&) = delete;

 private:
  DossierDonnees& dossier_;
  sigset_t avant_;
  struct sigaction xfszAvant_ {};
};

// A data file opened for reading, read through the disk seam.
class FichierLu final : public Lecteur::Source {
 public:
  FichierLu() = default;
  ssize_t lire(void* tampon, std::size_t n) override;

 private:
  friend struct AccesVerrou;
  Disque* disque_ = nullptr;
  Descripteur fd_;
};

// How an open for reading went.
enum class Ouverture {
  Ouverte,       // a regular file, ready to read
  Absente,       // no such file (ENOENT): an empty table
  Impossible,    // the open failed with `erreur`
  PasUnFichier,  // a directory, a device or a pipe: not read
};
struct ResultatOuverture {
  Ouverture ouverture = Ouverture::Impossible;
  int erreur = 0;
};

// Opens `f` for reading in the folder `v` holds; never waits on a pipe in its place.
[[nodiscard]] ResultatOuverture ouvrirEnLecture(const VerrouTenu& v, FichierDonnees f, FichierLu& fichier);

// How a write of a data file went.
struct ResultatEcriture {
  int erreur = 0;             // 0: written; otherwise the errno of the first failure
  bool verrouRefuse = false;  // not written: the lock was refused (erreur is its errno)
  BilanEcriture bilan;        // when written: in place, folder flushed
  bool ecrit() const { return erreur == 0 && !verrouRefuse; }
};

// Replaces `f` whole with `contenu` (ecrireAtomiquement) in the folder `v` holds, during a save
// unit; a new file gets `modeNouveau` less the umask. Nothing is written when the lock was refused.
[[nodiscard]] ResultatEcriture ecrireFichier(const VerrouTenu& v, FichierDonnees f, std::string_view contenu,
                                             mode_t modeNouveau);

}  // namespace chariot
