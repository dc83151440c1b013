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
// A session that waits about a second for the lock says so once, and goes on waiting. A lock that
// cannot be had (the system refuses it, as a network file system does; a folder that may be
// crossed but not listed) still lets the files be read, but none is written.
//
// Every data file is written by DossierDonnees::sauvegarder, and only there: one save unit (the
// ending signals held, a closed screen noted), the lock, the refusals, the file read again, the
// owner's merge, the write, what each file came to. Every write in the folder takes the proof that
// its lock is held (VerrouTenu), which only a hold that has the lock makes. The formats of the
// files are not known here: their owners read rows through a Lecteur over a FichierLu, and give a
// save the merge and the new contents (FichierASauver).
//
// A caller that tells what its save came to opens the save unit around the save and its texts, so
// that they are out before a signal held by the save takes its effect (a unit may span several
// saves, as checkout's does):
//
//   UniteSauvegarde unite = dossier.ouvrirUnite();
//   SauvegardeClients fichier(...);
//   dossier.sauvegarder({&fichier});
//   if (fichier.enregistre()) c.afficher("...");
//   unite.terminer();
//
// Every system call on the folder and its files goes through the disk seam (disque.h).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core_logic/commun/disque.h"
#include "app/core_logic/commun/fichiers.h"
#include "app/core_logic/commun/lecteur.h"

namespace chariot {

class Console;
class Texte;

// The data folder's name, in the working directory.
inline constexpr std::string_view NOM_DOSSIER = "donnee";

// The three data files.
enum class FichierDonnees {
  Articles,
  Clients,
  MotDePasse,
};
// Its rank among the data files (FICHIERS).
constexpr std::size_t rang(FichierDonnees f) { return static_cast<std::size_t>(f); }

// What the program knows of a data file: its path as the messages name it, relative to the
// working directory, "<folder>/<name>".
struct DescriptionFichier {
  FichierDonnees fichier;
  std::string_view chemin;
  // Its name in the folder.
  const char* nom() const { return chemin.data() + NOM_DOSSIER.size() + 1; }
};
// The data files, each at the rank of its value.
inline constexpr std::array FICHIERS = {
    DescriptionFichier{FichierDonnees::Articles, "donnee/articles.txt"},
    DescriptionFichier{FichierDonnees::Clients, "donnee/client.txt"},
    DescriptionFichier{FichierDonnees::MotDePasse, "donnee/mdp.txt"},
};
inline constexpr std::size_t NOMBRE_FICHIERS = FICHIERS.size();
static_assert(
    [] {
      for (std::size_t i = 0; i < NOMBRE_FICHIERS; ++i) {
        const DescriptionFichier& d = FICHIERS[i];
        if (rang(d.fichier) != i || !d.chemin.starts_with(NOM_DOSSIER) || d.chemin.size() <= NOM_DOSSIER.size() + 1 ||
            d.chemin[NOM_DOSSIER.size()] != '/') {
          return false;
        }
      }
      return true;
    }(),
    "each data file at the rank of its value, in the data folder");

constexpr const DescriptionFichier& description(FichierDonnees f) { return FICHIERS[rang(f)]; }
// The path of a data file as the messages name it, relative to the working directory.
inline const char* cheminFichier(FichierDonnees f) { return description(f).chemin.data(); }

// How each data file was read, by rank: whole, until a load notes otherwise.
using LecturesFichiers = std::array<Lecture, NOMBRE_FICHIERS>;
constexpr LecturesFichiers lecturesEntieres() {
  LecturesFichiers l{};
  l.fill(Lecture::Entiere);
  return l;
}

// A recovery file of the folder: the changes a manager session ended from outside kept for the
// next login (their format is their owner's). Its name, "reprise-AAAAMMJJ-HHMMSS-NNNNNNNNN-PID.txt",
// tells when it was made, in UTC to the nanosecond, then which process made it: names sort by time,
// and never look like a data file or a temporary file of a save (ecriture_atomique.h).
class NomReprise {
 public:
  // The name of a new one: now, by this process.
  [[nodiscard]] static NomReprise maintenant();
  // `nom` when it is the name of a recovery file; none otherwise.
  [[nodiscard]] static std::optional<NomReprise> depuis(std::string_view nom);

  const std::string& nom() const { return nom_; }
  // "donnee/<nom>", as the messages name it.
  const std::string& chemin() const { return chemin_; }
  // When it was made: seconds since 1970-01-01 00:00 UTC.
  std::int64_t secondes() const { return secondes_; }
  // Older first.
  bool operator<(const NomReprise& autre) const { return nom_ < autre.nom_; }

 private:
  NomReprise(std::string nom, std::int64_t secondes);
  std::string nom_;
  std::string chemin_;
  std::int64_t secondes_ = 0;
};

// How one step of a session reaches the folder.
enum class EtatVerrou {
  Tenu,         // the lock is held: the files may be read and written
  Refuse,       // the lock cannot be had (refused by the system, a folder that may be crossed but
                // not listed, a folder replaced at every try): the files may be read, none is written
  SansDossier,  // the folder cannot be opened at all: every file call fails with its error
};

class DossierDonnees;
class LectureDossier;

// The proof that the lock of the data folder is held, which every write in the folder takes: a
// file written whole (atomically or in place, ecriture_atomique.h), the sweep of leftovers, the
// folder's flush, a recovery file written or removed. Only a hold of the folder that has taken the
// lock makes one (its key, Cle, is LectureDossier's alone to make), and lends it by reference for
// the hold's time (LectureDossier::verrou); it is neither copied nor moved, so none outlives the
// lock nor exists without it, in any build.
class VerrouTenu {
 public:
  class Cle {
    friend class LectureDossier;
    Cle() = default;
  };
  VerrouTenu(Cle, Disque& disque, int dossier) : disque_(disque), dossier_(dossier) {}
  VerrouTenu(const VerrouTenu&) = delete;
  VerrouTenu& operator=(const VerrouTenu&) = delete;

  // The disk, and the descriptor of the folder locked, for the calls of the write.
  Disque& disque() const { return disque_; }
  int dossier() const { return dossier_; }

 private:
  Disque& disque_;
  int dossier_;
};

// One step's reach into the folder, to read its files: under the lock when it could be had, and
// without it otherwise (etat()). Only DossierDonnees makes one; a lock held is let go when this
// goes.
class LectureDossier {
 public:
  LectureDossier(const LectureDossier&) = delete;
  LectureDossier& operator=(const LectureDossier&) = delete;
  ~LectureDossier() = default;

  EtatVerrou etat() const { return etat_; }
  // Why the lock cannot be had, or why the folder cannot be opened; 0 when held.
  int erreur() const { return erreur_; }
  // The proof that the lock is held; none when it is not (etat() is then not Tenu).
  const VerrouTenu* verrou() const { return verrou_ ? &*verrou_ : nullptr; }

  // How a load of this step read file `f` (chargerTable notes it): whole, unless a load noted
  // otherwise. At the start-up load, the folder keeps it when the step ends: a file not read whole
  // there is never written back by this run.
  Lecture lecture(FichierDonnees f) const { return lectures_[rang(f)]; }
  void noterLecture(FichierDonnees f, Lecture lecture) { lectures_[rang(f)] = lecture; }

 private:
  friend class DossierDonnees;
  friend struct AccesDossier;
  explicit LectureDossier(DossierDonnees& dossier);

  DossierDonnees& dossier_;
  Descripteur fd_;  // the folder: locked when etat_ is Tenu; a path only when it cannot be listed
  EtatVerrou etat_ = EtatVerrou::SansDossier;
  int erreur_ = 0;
  std::optional<VerrouTenu> verrou_;  // made once the lock of fd_ is held, and only then
  LecturesFichiers lectures_ = lecturesEntieres();
};

// What became of one file of a save.
enum class DevenirFichier {
  Enregistre,     // the file holds the new contents
  Interdit,       // not written, nor by any later save of this run: not read whole at the start-up
                  // load, or the lock refused then
  NonEnregistre,  // not written this time (the lock refused now, the file not read whole again, a
                  // failed write): the file as it was, or possibly damaged as told
  Decline,        // not written: the owner's merge declined
};

// One file of a save, as the owner of its format gives it to DossierDonnees::sauvegarder.
class FichierASauver {
 public:
  // A data file; a new file gets `modeNouveau` less the umask.
  FichierASauver(FichierDonnees f, mode_t modeNouveau) : fichier_(f), modeNouveau_(modeNouveau) {}
  // What a save does to a recovery file.
  enum class Action {
    Ecrire,     // written whole, as a data file is
    Supprimer,  // removed, once relire() has read it (nothing is written)
  };
  FichierASauver(NomReprise reprise, mode_t modeNouveau, Action action)
      : reprise_(std::move(reprise)), action_(action), modeNouveau_(modeNouveau) {}
  FichierASauver(const FichierASauver&) = delete;
  FichierASauver& operator=(const FichierASauver&) = delete;

  // A data file's; none for a recovery file.
  std::optional<FichierDonnees> fichier() const { return fichier_; }
  const std::optional<NomReprise>& reprise() const { return reprise_; }
  mode_t modeNouveau() const { return modeNouveau_; }
  // The path as the messages name it.
  const char* chemin() const;
  // After the save: what became of the file; whether it holds the new contents (or, removed,
  // is gone).
  DevenirFichier devenir() const { return devenir_; }
  bool enregistre() const { return devenir_ == DevenirFichier::Enregistre; }

  // Reads the file again, silently, as other sessions left it, through `l` (the lock is held, or
  // the folder cannot be opened); false when it could not be read whole, and then nothing is
  // written. By default nothing is read: the file is replaced whole.
  virtual bool relire(Console& c, LectureDossier& l);
  // Puts into `contenu` the file's new contents: what relire read with the session's changes.
  // False when nothing is to be written (the owner has told why).
  virtual bool fusionner(Console& c, Texte& contenu) = 0;
  // Tells, in the owner's words, a write (or a removal) that failed with `erreur`; the file is as
  // it was.
  virtual void direEchec(Console& c, int erreur) const = 0;

 protected:
  virtual ~FichierASauver() = default;

 private:
  friend class DossierDonnees;
  std::optional<FichierDonnees> fichier_;
  std::optional<NomReprise> reprise_;
  Action action_ = Action::Ecrire;
  mode_t modeNouveau_;
  DevenirFichier devenir_ = DevenirFichier::NonEnregistre;
};

// A save as one unit: while it is open, Ctrl-C, a closed window and the other ending signals
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) wait, a screen that closes is noted instead of stopping the
// program, and a file size limit makes a write fail (EFBIG) instead of killing it. Only
// DossierDonnees opens one (ouvrirUnite, and every sauvegarder within the unit already open);
// units nest, and only the outermost one's end lets anything through. A unit made by default
// holds nothing.
class UniteSauvegarde {
 public:
  UniteSauvegarde() = default;
  UniteSauvegarde(UniteSauvegarde&& autre) noexcept;
  UniteSauvegarde& operator=(UniteSauvegarde&& autre) noexcept;
  UniteSauvegarde(const UniteSauvegarde&) = delete;
  UniteSauvegarde& operator=(const UniteSauvegarde&) = delete;
  // Left without terminer() (an exception is on its way): the signals are let through, nothing
  // more is thrown.
  ~UniteSauvegarde();

  bool ouverte() const { return dossier_ != nullptr; }
  // Writes out everything said so far; at the outermost unit, lets the held signals take their
  // effect, then stops the program (EcranFerme) if the screen closed meanwhile.
  void terminer();

 private:
  friend class DossierDonnees;
  explicit UniteSauvegarde(DossierDonnees& dossier);
  void fermer() noexcept;

  DossierDonnees* dossier_ = nullptr;
  sigset_t avant_{};
  struct sigaction xfszAvant_ {};
};

// The folder of one run, its disk and its console.
class DossierDonnees {
 public:
  // `chemin` is the folder's path, NOM_DOSSIER for the program; `c` tells the waits and takes
  // what a locked step prints.
  explicit DossierDonnees(Console& c, Disque& disque = disqueReel(), const char* chemin = NOM_DOSSIER.data());
  DossierDonnees(const DossierDonnees&) = delete;
  DossierDonnees& operator=(const DossierDonnees&) = delete;

  // At start-up, before anything else is printed: when the folder is missing, one line on standard
  // error names it and the working directory, since the tables then start empty and cannot be
  // saved.
  void signalerSiAbsent();

  // The session's start-up load: runs `etape` (the loaders) as sousVerrou does, the folder keeping
  // how each file was read (LectureDossier::lecture). A lock that cannot be had is told first,
  // with its reason: the tables are loaded, but nothing of this run is written from then on.
  void chargerAuDemarrage(const std::function<void(LectureDossier&)>& etape);

  // A read: takes the lock (waiting as long as another run holds it), runs `etape`, lets the lock
  // go, then writes out what `etape` printed. Job-control stops wait from before the lock is taken
  // until it is let go. A lock that cannot be had now concerns this step only.
  void sousVerrou(const std::function<void(LectureDossier&)>& etape);

  // The one way a data file is written (or a recovery file written or removed), as one save unit
  // (within the unit already open, if any).
  // For each file, in the order given, under one hold of the lock:
  // - not written, with a message of its own: a file not read whole at the start-up load; any
  //   file when the lock cannot be had now, or could not at the start-up load; a file that
  //   relire() cannot read whole; a file whose owner's fusionner() declines;
  // - otherwise written whole (atomically, or in place for a file of several hard links or in a
  //   folder that takes no new file), and told: a failure in the owner's words (direEchec) while
  //   the file holds its old contents; a success with no word, or with a warning when the new
  //   contents are in but a flush to disk failed (a power cut might still lose them); in place, a
  //   write that failed partway is undone, and a file that could not be put back is named as
  //   possibly damaged.
  // Then, the lock let go, everything said is out before a held signal takes its effect: at the
  // end of this save, or of the unit open around it, where the caller's texts about the save go
  // (they may read each file's enregistre(); the calling sequence is at the top of this file).
  // A recovery file is refused only when the lock cannot be had, now or at the start-up load.
  void sauvegarder(std::initializer_list<FichierASauver*> fichiers);
  void sauvegarder(const std::vector<FichierASauver*>& fichiers);
  // Whether the lock could not be had at the start-up load: nothing of this run is written.
  bool refuseAuDemarrage() const { return refusAuDemarrage_ != 0; }

  // Opens a save unit that spans several steps (a save, what the session tells of it, a later
  // save), to be ended by its terminer(): the one way to put the caller's texts inside a save.
  [[nodiscard]] UniteSauvegarde ouvrirUnite() { return UniteSauvegarde(*this); }

 private:
  friend class UniteSauvegarde;
  friend class LectureDossier;
  friend struct AccesDossier;
  Disque& disque() { return disque_; }
  Console& console() { return console_; }
  const char* chemin() const { return chemin_; }

  void tenir(const std::function<void(LectureDossier&)>& etape, bool demarrage);
  template <class Liste>
  void sauvegarderListe(const Liste& fichiers);
  // Why `f` may not be written whatever the lock, if it may not.
  enum class Interdiction { Aucune, NonLuEntier, VerrouRefuseAuDemarrage };
  Interdiction interdiction(const FichierASauver& f) const;
  // Tells and returns true when `f` may not be written whatever the lock.
  bool refuseDAvance(FichierASauver& f);
  void sauvegarderSousVerrou(LectureDossier& l, FichierASauver& f);

  Console& console_;
  Disque& disque_;
  const char* chemin_;
  int unites_ = 0;            // save units open, nested
  int refusAuDemarrage_ = 0;  // the errno of a lock refused at the start-up load; 0: none
  LecturesFichiers lectureAuDemarrage_ = lecturesEntieres();
};

// A data file opened for reading, read through the disk seam.
class FichierLu final : public Lecteur::Source {
 public:
  FichierLu() = default;
  ssize_t lire(void* tampon, std::size_t n) override;

 private:
  friend struct AccesDossier;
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
  // The system's reason: that of the failed open (ENOENT when absent); for a file not read,
  // EISDIR for a directory, the failed fstat's, or 0 for a device or a pipe.
  int erreur = 0;
};

// Opens `f` for reading in the folder `l` reaches; never waits on a pipe in its place.
[[nodiscard]] ResultatOuverture ouvrirEnLecture(const LectureDossier& l, FichierDonnees f, FichierLu& fichier);
// The same for a recovery file.
[[nodiscard]] ResultatOuverture ouvrirEnLecture(const LectureDossier& l, const NomReprise& r, FichierLu& fichier);

// The recovery files of the folder `l` reaches, oldest first; none when it cannot be listed.
[[nodiscard]] std::vector<NomReprise> listerReprises(const LectureDossier& l);

}  // namespace chariot
