// Replacing a file whole: every system call of a save made to fail in turn, the permission bits,
// links, the sweep and the writes in place, in a temporary directory.
#include "app/core_logic/commun/ecriture_atomique.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/disque.h"
#include "app/core_logic/commun/dossier_donnees.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

enum class Appel { EtatDe, Ouvrir, Creer, Ecrire, Tronquer, Synchroniser, Fermer, Renommer, Supprimer };

const char* nomAppel(Appel a) {
  switch (a) {
    case Appel::EtatDe:
      return "etatDe";
    case Appel::Ouvrir:
      return "ouvrirEnEcriture";
    case Appel::Creer:
      return "creerTemporaire";
    case Appel::Ecrire:
      return "ecrire";
    case Appel::Tronquer:
      return "tronquer";
    case Appel::Synchroniser:
      return "synchroniser";
    case Appel::Fermer:
      return "fermer";
    case Appel::Renommer:
      return "renommer";
    case Appel::Supprimer:
      return "supprimer";
  }
  return "?";
}

// The real disk, but the chosen call fails with the chosen errno (after doing its real work when
// the system would: a failed close still frees the descriptor).
class DisquePanne final : public Disque {
 public:
  std::optional<Appel> panne;
  int erreur = EIO;
  bool errnoVide = false;              // the failing call leaves errno at 0
  std::size_t morceau = 0;             // when not 0, each write writes at most this many bytes
  int ecrituresAvantPanne = 0;         // writes that succeed before the failing one
  bool unePanne = false;               // only one write fails; the others go through
  int interruptions = 0;               // writes that first fail with EINTR
  int ouverturesAvantPanne = 0;        // opens that succeed before the failing one
  int synchronisationsAvantPanne = 0;  // flushes that succeed before the failing one (the file's
                                       // comes before the folder's)
  std::set<Appel> appels;

  int appelEtatDe(int dossier, const char* nom, struct stat& st, int drapeaux) override {
    appels.insert(Appel::EtatDe);
    if (tombe(Appel::EtatDe)) return -1;
    return Disque::appelEtatDe(dossier, nom, st, drapeaux);
  }
  // Only the opens for writing: the folder's and the sweep's are not the save's to fail.
  int appelOuvrir(int dossier, const char* nom, int drapeaux) override {
    if ((drapeaux & O_ACCMODE) != O_RDONLY) {
      appels.insert(Appel::Ouvrir);
      if (panne == Appel::Ouvrir && ouverturesAvantPanne-- <= 0) return echouer();
    }
    return Disque::appelOuvrir(dossier, nom, drapeaux);
  }
  int appelCreerTemporaire(int dossier, char* modele) override {
    appels.insert(Appel::Creer);
    if (tombe(Appel::Creer)) return -1;
    return Disque::appelCreerTemporaire(dossier, modele);
  }
  int appelTronquer(int fd, off_t taille) override {
    appels.insert(Appel::Tronquer);
    if (tombe(Appel::Tronquer)) return -1;
    return Disque::appelTronquer(fd, taille);
  }
  ssize_t appelEcrire(int fd, const void* donnees, size_t n) override {
    appels.insert(Appel::Ecrire);
    if (interruptions > 0) {
      --interruptions;
      errno = EINTR;
      return -1;
    }
    if (panne == Appel::Ecrire && ecrituresAvantPanne-- <= 0) {
      if (unePanne) panne.reset();
      return echouer();
    }
    return Disque::appelEcrire(fd, donnees, morceau != 0 && n > morceau ? morceau : n);
  }
  int appelSynchroniser(int fd) override {
    appels.insert(Appel::Synchroniser);
    if (panne == Appel::Synchroniser && synchronisationsAvantPanne-- <= 0) return echouer();
    return Disque::appelSynchroniser(fd);
  }
  int appelFermer(int fd) override {
    appels.insert(Appel::Fermer);
    Disque::appelFermer(fd);
    return tombe(Appel::Fermer) ? -1 : 0;
  }
  int appelRenommer(int dossier, const char* de, const char* vers) override {
    appels.insert(Appel::Renommer);
    if (tombe(Appel::Renommer)) return -1;
    return Disque::appelRenommer(dossier, de, vers);
  }
  int appelSupprimer(int dossier, const char* nom) override {
    appels.insert(Appel::Supprimer);
    if (tombe(Appel::Supprimer)) return -1;
    return Disque::appelSupprimer(dossier, nom);
  }

 private:
  bool tombe(Appel a) {
    if (panne != a) return false;
    echouer();
    return true;
  }
  int echouer() {
    errno = errnoVide ? 0 : erreur;
    return -1;
  }
};

// The write of `chemin` ("folder/name") as the data folder makes it: under the lock of its folder,
// taken through `disque`, with the proof of it; the folder's error when it cannot be locked.
// `armer` runs once the lock is held, before the write.
IssueEcriture ecrireSousVerrou(const char* chemin, std::string_view contenu, mode_t mode, Disque& disque,
                               const std::function<void()>& armer) {
  const std::string texte = chemin;
  const std::size_t barre = texte.rfind('/');
  const std::string dossier = barre == std::string::npos ? "." : texte.substr(0, barre);
  const std::string nom = texte.substr(barre + 1);
  Console c(-1, -1, -1);
  DossierDonnees d(c, disque, dossier.c_str());
  IssueEcriture r;
  d.sousVerrou([&](const LectureDossier& l) {
    armer();
    if (const VerrouTenu* v = l.verrou()) {
      r = remplacerFichier(*v, nom.c_str(), contenu, mode);
    } else {
      r.erreur = l.erreur();
    }
  });
  return r;
}

IssueEcriture remplacerSousVerrou(const char* chemin, std::string_view contenu, mode_t mode,
                                  Disque& disque = disqueReel()) {
  return ecrireSousVerrou(chemin, contenu, mode, disque, [] {});
}

// The same on a disk whose failure waits until the lock is held: the lock's own calls are not the
// write's to fail, nor to count.
IssueEcriture remplacerSousVerrou(const char* chemin, std::string_view contenu, mode_t mode, DisquePanne& disque) {
  const std::optional<Appel> panne = disque.panne;
  disque.panne.reset();
  return ecrireSousVerrou(chemin, contenu, mode, disque, [&] {
    disque.panne = panne;
    disque.appels.clear();
  });
}

class EcritureAtomique : public DossierDeTravail {
 protected:
  void SetUp() override {
    DossierDeTravail::SetUp();
    umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(umask_);
    DossierDeTravail::TearDown();
  }
  static void ecrire(const fs::path& chemin, const std::string& texte, mode_t mode) {
    std::ofstream(chemin, std::ios::binary) << texte;
    ::chmod(chemin.c_str(), mode);
  }
  static mode_t modeDe(const char* chemin) {
    struct stat st {};
    EXPECT_EQ(::stat(chemin, &st), 0) << chemin;
    return st.st_mode & 07777;
  }
  // The names in donnee/, to see that no temporary file is left.
  static std::set<std::string> contenuDossier() {
    std::set<std::string> noms;
    for (const auto& f : fs::directory_iterator("donnee")) noms.insert(f.path().filename().string());
    return noms;
  }

  mode_t umask_ = 022;
};

const char* const CIBLE = "donnee/f.txt";
const std::string ANCIEN = "1 2.00 0\n2 3.50 1\n";
const std::string NOUVEAU = "7 4.50 0\n";

// Each call of a save that fails leaves an existing target byte for byte and its mode as they
// were, no temporary file, and hands back that call's errno.
TEST_F(EcritureAtomique, ChaqueAppelEnPanneLaisseLAncienFichier) {
  const struct {
    Appel appel;
    int erreur;
  } cas[] = {{Appel::Ouvrir, EACCES},    {Appel::Creer, EMFILE},  {Appel::Ecrire, ENOSPC},
             {Appel::Synchroniser, EIO}, {Appel::Fermer, EDQUOT}, {Appel::Renommer, EXDEV}};
  for (const auto& k : cas) {
    SCOPED_TRACE(nomAppel(k.appel));
    ecrire(CIBLE, ANCIEN, 0640);
    DisquePanne d;
    d.panne = k.appel;
    d.erreur = k.erreur;
    EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, k.erreur);
    EXPECT_EQ(lire(CIBLE), ANCIEN);
    EXPECT_EQ(modeDe(CIBLE), 0640u);
    EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
    // A refused open stops the save before anything is made.
    if (k.appel == Appel::Ouvrir) {
      EXPECT_EQ(d.appels.count(Appel::Creer), 0u);
    }
  }
}

// The same for a target that does not exist yet: it is still absent afterwards.
TEST_F(EcritureAtomique, ChaqueAppelEnPanneNeCreeRien) {
  for (Appel a : {Appel::Creer, Appel::Ecrire, Appel::Synchroniser, Appel::Fermer, Appel::Renommer}) {
    SCOPED_TRACE(nomAppel(a));
    DisquePanne d;
    d.panne = a;
    d.erreur = ENOSPC;
    EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, ENOSPC);
    EXPECT_TRUE(contenuDossier().empty());
  }
}

// A call that fails without setting errno is still a failure.
TEST_F(EcritureAtomique, PanneSansErrnoResteUnEchec) {
  for (Appel a : {Appel::Ouvrir, Appel::Creer, Appel::Ecrire, Appel::Synchroniser, Appel::Fermer, Appel::Renommer}) {
    SCOPED_TRACE(nomAppel(a));
    ecrire(CIBLE, ANCIEN, 0644);
    DisquePanne d;
    d.panne = a;
    d.errnoVide = true;
    EXPECT_NE(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, 0);
    EXPECT_EQ(lire(CIBLE), ANCIEN);
    EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
  }
}

// Writes that go through piecemeal, or after an interruption, give the whole contents; a disk that
// fills up after part of the file (a write of 0 bytes, or ENOSPC) leaves the old one.
TEST_F(EcritureAtomique, EcrituresPartiellesEtDisquePleinEnCours) {
  std::string gros(1 << 20, '\0');
  for (std::size_t i = 0; i < gros.size(); ++i) gros[i] = static_cast<char>(i * 7 + i / 251);

  ecrire(CIBLE, ANCIEN, 0644);
  DisquePanne morceaux;
  morceaux.morceau = 4093;
  morceaux.interruptions = 3;
  ASSERT_EQ(remplacerSousVerrou(CIBLE, gros, 0666, morceaux).erreur, 0);
  EXPECT_EQ(lire(CIBLE), gros);

  ecrire(CIBLE, ANCIEN, 0644);
  DisquePanne plein;
  plein.morceau = 1000;
  plein.panne = Appel::Ecrire;
  plein.ecrituresAvantPanne = 5;
  plein.erreur = ENOSPC;
  EXPECT_EQ(remplacerSousVerrou(CIBLE, gros, 0666, plein).erreur, ENOSPC);
  EXPECT_EQ(lire(CIBLE), ANCIEN);
  EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});

  // A write that writes nothing and reports nothing: the disk is full.
  struct Zero final : Disque {
    ssize_t appelEcrire(int, const void*, size_t) override { return 0; }
  } zero;
  EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, zero).erreur, ENOSPC);
  EXPECT_EQ(lire(CIBLE), ANCIEN);
  EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
}

// The removal of the temporary file is only for failures: failing, it does not spoil a save.
TEST_F(EcritureAtomique, SuppressionEnPanneSansEffetSurUneSauvegardeReussie) {
  DisquePanne d;
  d.panne = Appel::Supprimer;
  ASSERT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, 0);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);
  EXPECT_EQ(d.appels.count(Appel::Supprimer), 0u);
  EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
}

TEST_F(EcritureAtomique, ModeGardeOuNouveauMoinsUmask) {
  // An existing file keeps its bits, whatever the umask and the mode asked.
  ecrire(CIBLE, ANCIEN, 0604);
  ::umask(077);
  ASSERT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0600).erreur, 0);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);
  EXPECT_EQ(modeDe(CIBLE), 0604u);

  const struct {
    mode_t umask, demande, obtenu;
  } cas[] = {{022, 0666, 0644}, {027, 0666, 0640}, {0, 0666, 0666}, {0, 0600, 0600}, {022, 0600, 0600}};
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << k.umask << " mode " << k.demande);
    fs::remove(CIBLE);
    ::umask(k.umask);
    ASSERT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, k.demande).erreur, 0);
    EXPECT_EQ(modeDe(CIBLE), k.obtenu);
    EXPECT_EQ(lire(CIBLE), NOUVEAU);
  }
}

// A user who may not give the file back to its owner (only root may) still gives it back its group:
// a file that the folder's other users may not read stays so.
TEST_F(EcritureAtomique, GroupeGardeSansLeProprietaire) {
  ecrire(CIBLE, ANCIEN, 0660);
  const gid_t groupe = 4242;
  if (::chown(CIBLE, static_cast<uid_t>(-1), groupe) != 0) GTEST_SKIP() << "the group cannot be set here";
  struct PasRoot final : Disque {
    int appelChangerProprietaire(int fd, uid_t uid, gid_t gid) override {
      if (uid != static_cast<uid_t>(-1)) {
        errno = EPERM;
        return -1;
      }
      return Disque::appelChangerProprietaire(fd, uid, gid);
    }
  } d;
  ASSERT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, 0);
  struct stat st {};
  ASSERT_EQ(::stat(CIBLE, &st), 0);
  EXPECT_EQ(st.st_gid, groupe);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// Root rewriting the file of another account (a manager's session run by root) gives it back to
// that account and its group: the account can still write it afterwards.
TEST_F(EcritureAtomique, ProprietaireGardeQuandRootReecrit) {
  ecrire(CIBLE, ANCIEN, 0640);
  const uid_t compte = 4243;
  const gid_t groupe = 4242;
  if (::geteuid() != 0 || ::chown(CIBLE, compte, groupe) != 0) GTEST_SKIP() << "only root gives a file away";
  const IssueEcriture r = remplacerSousVerrou(CIBLE, NOUVEAU, 0666);
  ASSERT_EQ(r.erreur, 0);
  EXPECT_FALSE(r.enPlace);
  struct stat st {};
  ASSERT_EQ(::stat(CIBLE, &st), 0);
  EXPECT_EQ(st.st_uid, compte);
  EXPECT_EQ(st.st_gid, groupe);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);
}

// A symbolic link is neither followed nor replaced, whether the file it leads to exists or not:
// nothing outside the folder changes or appears.
TEST_F(EcritureAtomique, LienNiSuiviNiRemplace) {
  fs::create_directory("ailleurs");
  ecrire("ailleurs/vrai.txt", ANCIEN, 0640);
  for (const fs::path& vers : {fs::path("../ailleurs/vrai.txt"), dossier_ / "ailleurs/neuf.txt"}) {
    SCOPED_TRACE(vers.string());
    fs::create_symlink(vers, CIBLE);
    const IssueEcriture r = remplacerSousVerrou(CIBLE, NOUVEAU, 0666);
    EXPECT_EQ(r.ecriture, Ecriture::NonFaite);
    EXPECT_TRUE(r.lien);
    EXPECT_EQ(r.erreur, ELOOP);
    EXPECT_TRUE(fs::is_symlink(CIBLE));
    EXPECT_EQ(fs::read_symlink(CIBLE), vers);
    EXPECT_EQ(lire("ailleurs/vrai.txt"), ANCIEN);
    EXPECT_FALSE(fs::exists("ailleurs/neuf.txt"));
    EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
    fs::remove(CIBLE);
  }
}

// A stat of the target that fails for any reason but its absence fails the save: not knowing the
// file, a new one would take a new file's mode and split its links.
TEST_F(EcritureAtomique, EtatIllisibleEchoue) {
  for (int erreur : {EIO, EACCES}) {
    SCOPED_TRACE(erreur);
    ecrire(CIBLE, ANCIEN, 0640);
    DisquePanne d;
    d.panne = Appel::EtatDe;
    d.erreur = erreur;
    const IssueEcriture r = remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d);
    EXPECT_EQ(r.ecriture, Ecriture::NonFaite);
    EXPECT_EQ(r.erreur, erreur);
    EXPECT_EQ(lire(CIBLE), ANCIEN);
    EXPECT_EQ(modeDe(CIBLE), 0640u);
    EXPECT_EQ(d.appels.count(Appel::Creer), 0u);
  }
}

TEST_F(EcritureAtomique, CiblesImpossibles) {
  // A loop of links, a directory, a pipe and a missing folder: refused, nothing made or changed.
  fs::create_symlink("b", "donnee/a");
  fs::create_symlink("a", "donnee/b");
  EXPECT_EQ(remplacerSousVerrou("donnee/a", NOUVEAU, 0666).erreur, ELOOP);

  fs::create_directory(CIBLE);
  EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666).erreur, EISDIR);
  EXPECT_TRUE(fs::is_directory(CIBLE));
  fs::remove(CIBLE);

  ASSERT_EQ(::mkfifo(CIBLE, 0644), 0);
  EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666).erreur, ENXIO);  // nobody reads it
  const int lecteur = ::open(CIBLE, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(lecteur, 0);
  EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666).erreur, EINVAL);  // read, but not a file to replace
  ::close(lecteur);
  EXPECT_TRUE(fs::is_fifo(CIBLE));
  EXPECT_EQ(contenuDossier(), (std::set<std::string>{"a", "b", "f.txt"}));

  EXPECT_EQ(remplacerSousVerrou("absent/f.txt", NOUVEAU, 0666).erreur, ENOENT);
  EXPECT_FALSE(fs::exists("absent"));
}

// A temporary file left by a save killed outright goes at the next save of the same file; one that
// a save in progress holds, those of other files, and every name of the user's stay, even one
// that looks like a temporary file of another program.
TEST_F(EcritureAtomique, TemporaireAbandonneBalaye) {
  ecrire(CIBLE, ANCIEN, 0644);
  ecrire("donnee/.f.txt.chariot-Ab12Cd", "reste d'une sauvegarde tuée", 0600);
  ecrire("donnee/.f.txt.chariot-EnCour", "sauvegarde en cours", 0600);
  ecrire("donnee/.g.txt.chariot-Ab12Cd", "autre fichier", 0600);
  // Among them a name of a temporary file's length whose marker is another word.
  const std::set<std::string> aGarder = {".f.txt.backup",          ".f.txt.Ab12Cd",         ".f.txt.chariot-Ab12C",
                                         ".f.txt.chariot-Ab12Cde", ".f.txt.chariot-Ab1.Cd", "f.txt.chariot-Ab12Cd",
                                         ".f.txt.copie-duAb12Cd"};
  for (const auto& nom : aGarder) ecrire("donnee/" + nom, "fichier de l'utilisateur", 0600);
  const int tenu = ::open("donnee/.f.txt.chariot-EnCour", O_RDONLY);
  ASSERT_GE(tenu, 0);
  ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666).erreur, 0);
  ::close(tenu);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);
  std::set<std::string> attendu = aGarder;
  attendu.insert({"f.txt", ".f.txt.chariot-EnCour", ".g.txt.chariot-Ab12Cd"});
  EXPECT_EQ(contenuDossier(), attendu);
}

// A folder that refuses new files (EACCES, EPERM) around a writable file: written in place, the
// old contents longer or shorter than the new; never on a full disk or a read-only file system,
// nor for a file that does not exist yet.
TEST_F(EcritureAtomique, DossierSansCreationEcritEnPlace) {
  const std::string longAncien = ANCIEN + ANCIEN + ANCIEN;
  for (int erreur : {EACCES, EPERM}) {
    for (const std::string& avant : {longAncien, std::string("x")}) {
      SCOPED_TRACE(testing::Message() << "errno " << erreur << ", old size " << avant.size());
      ecrire(CIBLE, avant, 0640);
      DisquePanne d;
      d.panne = Appel::Creer;
      d.erreur = erreur;
      const IssueEcriture ecriture = remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d);
      ASSERT_EQ(ecriture.erreur, 0);
      EXPECT_TRUE(ecriture.enPlace);
      EXPECT_EQ(lire(CIBLE), NOUVEAU);
      EXPECT_EQ(modeDe(CIBLE), 0640u);
      EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
    }
  }
  for (int erreur : {ENOSPC, EROFS, EDQUOT}) {
    SCOPED_TRACE(testing::Message() << "errno " << erreur);
    ecrire(CIBLE, ANCIEN, 0640);
    DisquePanne d;
    d.panne = Appel::Creer;
    d.erreur = erreur;
    EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, erreur);
    EXPECT_EQ(lire(CIBLE), ANCIEN);
  }
  fs::remove(CIBLE);
  DisquePanne d;
  d.panne = Appel::Creer;
  d.erreur = EACCES;
  EXPECT_EQ(remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d).erreur, EACCES);
  EXPECT_TRUE(contenuDossier().empty());
}

// Every call of a save in place is checked, and the save tells what the file holds: a failure
// before a byte is written, or a write that failed partway and was undone, leaves the old contents;
// once every byte is in, a failed cut, flush or close leaves the new contents, told as not flushed;
// an undo that fails too leaves the file told as damaged. "faute" names the slip each case catches.
TEST_F(EcritureAtomique, EcritureEnPlaceVerifiee) {
  const std::string gros = std::string(300, '7') + "\n";
  const struct {
    const char* faute;
    Appel appel;
    int erreur;
    std::size_t morceau;  // bytes a write takes at most (0: all)
    bool unePanne;
    Ecriture ecriture;
    bool synchronise;
    std::string contenu;  // what the file holds afterwards
  } cas[] = {
      {"a refused open told as saved", Appel::Ouvrir, EIO, 0, false, Ecriture::NonFaite, true, ANCIEN},
      {"a full disk at once told as saved", Appel::Ecrire, ENOSPC, 0, false, Ecriture::NonFaite, true, ANCIEN},
      {"a write cut short left half done", Appel::Ecrire, ENOSPC, 100, true, Ecriture::NonFaite, true, ANCIEN},
      {"a file left half written told as untouched", Appel::Ecrire, EIO, 100, false, Ecriture::Abimee, true, ""},
      {"a failed cut told as not saved", Appel::Tronquer, EIO, 0, false, Ecriture::Faite, false, gros},
      {"a failed flush told as not saved", Appel::Synchroniser, EIO, 0, false, Ecriture::Faite, false, gros},
      {"a failed close told as not saved", Appel::Fermer, EDQUOT, 0, false, Ecriture::Faite, false, gros},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.faute);
    ecrire(CIBLE, ANCIEN, 0640);
    ASSERT_EQ(::link(CIBLE, "donnee/autre-nom"), 0);
    DisquePanne d;
    d.panne = k.appel;
    d.erreur = k.erreur;
    d.morceau = k.morceau;
    d.unePanne = k.unePanne;
    d.ecrituresAvantPanne = k.morceau != 0 ? 1 : 0;
    d.ouverturesAvantPanne = 1;  // the open that checks the target comes first
    const IssueEcriture r = remplacerSousVerrou(CIBLE, gros, 0666, d);
    EXPECT_EQ(r.ecriture, k.ecriture);
    EXPECT_TRUE(r.enPlace);
    if (k.ecriture != Ecriture::Faite) {
      EXPECT_EQ(r.erreur, k.erreur);
    }
    EXPECT_EQ(r.synchronise, k.synchronise);
    if (k.ecriture != Ecriture::Abimee) {
      EXPECT_EQ(lire(CIBLE), k.contenu);
    }
    EXPECT_EQ(lire("donnee/autre-nom"), lire(CIBLE));
    fs::remove("donnee/autre-nom");
  }
}

// In place, new contents shorter than the old are padded with line ends to the old length before
// the old tail is cut: a program killed between the two leaves the new rows and blank lines, never
// a row of the old file after the new ones.
TEST_F(EcritureAtomique, EnPlaceCompleteDeFinsDeLigneAvantDeCouper) {
  struct Coupe final : Disque {
    std::string avantCoupe;
    int appelTronquer(int fd, off_t taille) override {
      avantCoupe = DossierDeTravail::lire(CIBLE);
      return Disque::appelTronquer(fd, taille);
    }
  };
  const std::string ancien = "1 2.00 0\n2 3.50 1\n140 80.00 0\n";
  for (const std::string& nouveau : {std::string("1 2.00 0\n"), std::string(), ancien + "3 1.00 0\n"}) {
    SCOPED_TRACE(nouveau);
    ecrire(CIBLE, ancien, 0640);
    ASSERT_EQ(::link(CIBLE, "donnee/autre-nom"), 0);
    Coupe d;
    ASSERT_EQ(remplacerSousVerrou(CIBLE, nouveau, 0666, d).erreur, 0);
    const std::size_t longueur = std::max(ancien.size(), nouveau.size());
    EXPECT_EQ(d.avantCoupe, nouveau + std::string(longueur - nouveau.size(), '\n'));
    EXPECT_EQ(lire(CIBLE), nouveau);
    fs::remove("donnee/autre-nom");
  }
}

// A file of several hard links stays one file: every name sees the new contents.
TEST_F(EcritureAtomique, LiensMaterielsRestentUnFichier) {
  ecrire(CIBLE, ANCIEN, 0640);
  fs::create_directory("sauvegarde");
  ASSERT_EQ(::link(CIBLE, "sauvegarde/f.txt"), 0);
  const IssueEcriture ecriture = remplacerSousVerrou(CIBLE, NOUVEAU, 0666, disqueReel());
  ASSERT_EQ(ecriture.erreur, 0);
  EXPECT_TRUE(ecriture.enPlace);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);
  EXPECT_EQ(lire("sauvegarde/f.txt"), NOUVEAU);
  EXPECT_EQ(fs::hard_link_count(CIBLE), 2u);
  EXPECT_EQ(contenuDossier(), std::set<std::string>{"f.txt"});
}

// A failed flush of the folder after the rename: the file is in place, and the caller is told.
TEST_F(EcritureAtomique, DossierNonSynchroniseSignale) {
  ecrire(CIBLE, ANCIEN, 0640);
  DisquePanne d;
  d.panne = Appel::Synchroniser;
  d.synchronisationsAvantPanne = 1;
  const IssueEcriture ecriture = remplacerSousVerrou(CIBLE, NOUVEAU, 0666, d);
  ASSERT_EQ(ecriture.erreur, 0);
  EXPECT_FALSE(ecriture.dossierSynchronise);
  EXPECT_FALSE(ecriture.enPlace);
  EXPECT_EQ(lire(CIBLE), NOUVEAU);

  const IssueEcriture normal = remplacerSousVerrou(CIBLE, ANCIEN, 0666, disqueReel());
  ASSERT_EQ(normal.erreur, 0);
  EXPECT_TRUE(normal.dossierSynchronise);
}

}  // namespace
}  // namespace chariot
