#include "app/core_logic/commun/dossier_donnees.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cassert>
#include <cerrno>
#include <exception>

#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"

namespace chariot {

namespace {

// The names of the three files in the folder.
// The path of a file as the messages name it: the folder's name, '/', then the file's own.
const char* cheminDansLeDossier(FichierDonnees f) {
  switch (f) {
    case FichierDonnees::Articles:
      return "donnee/articles.txt";
    case FichierDonnees::Clients:
      return "donnee/client.txt";
    case FichierDonnees::MotDePasse:
      return "donnee/mdp.txt";
  }
  return "donnee/";
}

// The name of a file in the folder: its path without the folder's name.
const char* nomFichier(FichierDonnees f) { return cheminDansLeDossier(f) + sizeof "donnee"; }

// How many times a folder put in the place of "donnee" while we waited for its lock is locked in
// its turn before the session gives up the lock (and saves nothing).
constexpr int ESSAIS_DOSSIER = 8;
// After this long waiting for the lock, the session says it waits.
constexpr suseconds_t ATTENTE_AVANT_AVIS_US = 1000000;

// Job-control stops held for a scope; liberer() lets them through before the scope ends.
class ArretsRetenus {
 public:
  ArretsRetenus() {
    sigset_t arrets;
    sigemptyset(&arrets);
    for (int s : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&arrets, s);
    ::sigprocmask(SIG_BLOCK, &arrets, &avant_);
  }
  ~ArretsRetenus() { liberer(); }
  ArretsRetenus(const ArretsRetenus&) = delete;
  ArretsRetenus& operator=(const ArretsRetenus&) = delete;
  void liberer() {
    if (!retenus_) return;
    retenus_ = false;
    ::sigprocmask(SIG_SETMASK, &avant_, nullptr);
  }

 private:
  sigset_t avant_;
  bool retenus_ = true;
};

void rienAFaire(int) {}

// A one-shot timer of about a second for a wait on the lock: its signal interrupts the wait (no
// restart), so that the session can say it waits. Puts back the signal's handler, mask and timer.
class MinuterieAttente {
 public:
  MinuterieAttente() {
    struct sigaction action {};
    action.sa_handler = rienAFaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(SIGALRM, &action, &actionAvant_);
    sigset_t alarme;
    sigemptyset(&alarme);
    sigaddset(&alarme, SIGALRM);
    ::sigprocmask(SIG_UNBLOCK, &alarme, &masqueAvant_);
    itimerval une{};
    une.it_value.tv_sec = ATTENTE_AVANT_AVIS_US / 1000000;
    une.it_value.tv_usec = ATTENTE_AVANT_AVIS_US % 1000000;
    ::setitimer(ITIMER_REAL, &une, &minuterieAvant_);
  }
  ~MinuterieAttente() {
    const itimerval arret{};
    ::setitimer(ITIMER_REAL, &arret, nullptr);
    ::sigprocmask(SIG_SETMASK, &masqueAvant_, nullptr);
    ::sigaction(SIGALRM, &actionAvant_, nullptr);
    ::setitimer(ITIMER_REAL, &minuterieAvant_, nullptr);
  }
  MinuterieAttente(const MinuterieAttente&) = delete;
  MinuterieAttente& operator=(const MinuterieAttente&) = delete;
  // Whether the second has gone by.
  bool ecoulee() const {
    itimerval reste{};
    ::getitimer(ITIMER_REAL, &reste);
    return reste.it_value.tv_sec == 0 && reste.it_value.tv_usec == 0;
  }

 private:
  struct sigaction actionAvant_ {};
  sigset_t masqueAvant_;
  itimerval minuterieAvant_{};
};

// Takes the lock of `fd`, waiting as long as it takes; after about a second of waiting, says so
// once. 0, or the errno of a refusal.
int attendreVerrou(Disque& disque, Console& c, int fd) {
  errno = 0;
  if (disque.verrouiller(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (errno != EWOULDBLOCK && errno != EINTR) return errno != 0 ? errno : ENOLCK;
  const MinuterieAttente minuterie;
  bool dit = false;
  for (;;) {
    errno = 0;
    if (disque.verrouiller(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR) return errno != 0 ? errno : ENOLCK;
    if (!dit && minuterie.ecoulee()) {
      dit = true;
      avertirAttenteVerrou(c);
      c.vider();
    }
  }
}

bool memeDossier(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// What the functions of this file reach inside a held lock and a read file.
struct AccesVerrou {
  static int dossier(const VerrouTenu& v) { return v.fd_.get(); }
  static Disque& disque(const VerrouTenu& v) { return v.dossier_.disque(); }
  static const DossierDonnees& proprietaire(const VerrouTenu& v) { return v.dossier_; }
  static void ouvrir(FichierLu& f, Disque& d, int fd) {
    f.disque_ = &d;
    f.fd_ = Descripteur(d, fd);
  }
};

const char* cheminFichier(FichierDonnees f) { return cheminDansLeDossier(f); }

VerrouTenu::VerrouTenu(DossierDonnees& dossier) : dossier_(dossier) {
  Disque& disque = dossier.disque();
  for (int essai = 0; essai < ESSAIS_DOSSIER; ++essai) {
    errno = 0;
    fd_ = Descripteur(disque, disque.ouvrir(AT_FDCWD, dossier.chemin(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.valide()) {
      erreur_ = errno != 0 ? errno : EIO;
      // A folder that may be crossed but not listed still holds files that can be used, as
      // without a lock.
      fd_ = Descripteur(disque, disque.ouvrir(AT_FDCWD, dossier.chemin(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      etat_ = fd_.valide() ? EtatVerrou::SansVerrou : EtatVerrou::SansDossier;
      return;
    }
    if (int refus = attendreVerrou(disque, dossier.console(), fd_.get()); refus != 0) {
      etat_ = EtatVerrou::Refuse;
      erreur_ = refus;
      return;
    }
    // The folder locked must be the one "donnee" names now: a script may have put another in its
    // place while we waited.
    struct stat tenu {
    }, nomme{};
    errno = 0;
    if (disque.etat(fd_.get(), tenu) != 0 || disque.etatDe(AT_FDCWD, dossier.chemin(), nomme, 0) != 0) {
      if (errno == 0) errno = EIO;
      erreur_ = errno;
      fd_ = Descripteur();
      etat_ = EtatVerrou::SansDossier;
      return;
    }
    if (memeDossier(tenu, nomme)) {
      etat_ = EtatVerrou::Tenu;
      erreur_ = 0;
      return;
    }
    fd_.fermer();  // lets the old folder's lock go
  }
  // Replaced again and again: the session does without the lock, and so without saving.
  etat_ = EtatVerrou::Refuse;
  erreur_ = EBUSY;
}

DossierDonnees::DossierDonnees(Console& c, Disque& disque, const char* chemin)
    : console_(c), disque_(disque), chemin_(chemin) {}

void DossierDonnees::signalerSiAbsent() {
  struct stat st {};
  errno = 0;
  if (disque_.etatDe(AT_FDCWD, chemin_, st, 0) == 0 || errno != ENOENT) return;
  std::string ici;
  const bool connu = disque_.repertoireCourant(ici) == 0;
  avertirDossierAbsent(console_, chemin_, connu ? std::string_view(ici) : std::string_view("?"));
}

void DossierDonnees::sousVerrou(const std::function<void(const VerrouTenu&)>& etape) {
  ArretsRetenus arrets;
  std::exception_ptr echec;
  {
    const VerrouTenu verrou(*this);
    console_.debutRetenue();
    try {
      etape(verrou);
    } catch (...) {
      echec = std::current_exception();
    }
  }
  // The lock is let go: a stop that came meanwhile may happen, and the screen may be written.
  arrets.liberer();
  if (echec) {
    try {
      console_.finRetenue();
    } catch (...) {
      // The step's own failure is the one to tell.
    }
    std::rethrow_exception(echec);
  }
  console_.finRetenue();
}

SauvegardeEnCours::SauvegardeEnCours(DossierDonnees& dossier) : dossier_(dossier) {
  sigset_t retenus;
  sigemptyset(&retenus);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&retenus, s);
  ::sigprocmask(SIG_BLOCK, &retenus, &avant_);
  struct sigaction ignorer {};
  ignorer.sa_handler = SIG_IGN;
  sigemptyset(&ignorer.sa_mask);
  ::sigaction(SIGXFSZ, &ignorer, &xfszAvant_);
  ++dossier_.sauvegardes_;
}

SauvegardeEnCours::~SauvegardeEnCours() {
  --dossier_.sauvegardes_;
  ::sigaction(SIGXFSZ, &xfszAvant_, nullptr);
  // A signal held meanwhile takes its usual effect here.
  ::sigprocmask(SIG_SETMASK, &avant_, nullptr);
}

ssize_t FichierLu::lire(void* tampon, std::size_t n) {
  if (disque_ == nullptr) {
    errno = EBADF;
    return -1;
  }
  return disque_->lire(fd_.get(), tampon, n);
}

ResultatOuverture ouvrirEnLecture(const VerrouTenu& v, FichierDonnees f, FichierLu& fichier) {
  if (v.etat() == EtatVerrou::SansDossier) {
    return {v.erreur() == ENOENT ? Ouverture::Absente : Ouverture::Impossible, v.erreur()};
  }
  Disque& disque = AccesVerrou::disque(v);
  errno = 0;
  // Not blocking on the open: a pipe put in place of the file must not hang the session.
  const int fd = disque.ouvrir(AccesVerrou::dossier(v), nomFichier(f), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int erreur = errno != 0 ? errno : EIO;
    return {erreur == ENOENT ? Ouverture::Absente : Ouverture::Impossible, erreur};
  }
  AccesVerrou::ouvrir(fichier, disque, fd);
  // Only a regular file holds a table; a directory, a device or a pipe is left alone.
  struct stat st {};
  if (disque.etat(fd, st) != 0 || !S_ISREG(st.st_mode)) return {Ouverture::PasUnFichier, 0};
  return {Ouverture::Ouverte, 0};
}

ResultatEcriture ecrireFichier(const VerrouTenu& v, FichierDonnees f, std::string_view contenu, mode_t modeNouveau) {
  assert(AccesVerrou::proprietaire(v).enSauvegarde());
  ResultatEcriture r;
  switch (v.etat()) {
    case EtatVerrou::Refuse:
      r.verrouRefuse = true;
      r.erreur = v.erreur();
      return r;
    case EtatVerrou::SansDossier:
      r.erreur = v.erreur();
      return r;
    case EtatVerrou::Tenu:
    case EtatVerrou::SansVerrou:
      break;
  }
  const IssueEcriture e =
      ecrireAtomiquement(AccesVerrou::disque(v), AccesVerrou::dossier(v), nomFichier(f), contenu, modeNouveau);
  r.erreur = e.erreur;
  r.bilan = e.bilan;
  return r;
}

}  // namespace chariot
