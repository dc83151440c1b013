#include "app/core_logic/commun/dossier_donnees.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

#include "app/core_logic/commun/avis_fichiers.h"
#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/ecriture_atomique.h"
#include "app/core_logic/commun/fin_exterieure.h"
#include "app/core_logic/commun/format.h"

namespace chariot {

namespace {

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
// once. 0, or the errno of a refusal. Outside a save (`interruptible`), a session ended from
// outside stops waiting (ArretExterieur); a save waits for its lock whatever comes.
int attendreVerrou(Disque& disque, Console& c, int fd, bool interruptible) {
  errno = 0;
  if (disque.verrouiller(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (errno != EWOULDBLOCK && errno != EINTR) return errno != 0 ? errno : ENOLCK;
  const MinuterieAttente minuterie;
  bool dit = false;
  for (;;) {
    errno = 0;
    if (disque.verrouiller(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR) return errno != 0 ? errno : ENOLCK;
    if (interruptible) arreterSiSignalNote();
    if (!dit && minuterie.ecoulee()) {
      dit = true;
      avertirAttenteVerrou(c);
      c.vider();
    }
  }
}

bool memeDossier(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// What the functions of this file reach inside a hold of the folder and a read file.
struct AccesDossier {
  static int dossier(const LectureDossier& l) { return l.fd_.get(); }
  static Disque& disque(const LectureDossier& l) { return l.dossier_.disque(); }
  static Console& console(const LectureDossier& l) { return l.dossier_.console(); }
  static void ouvrir(FichierLu& f, Disque& d, int fd) {
    f.disque_ = &d;
    f.fd_ = Descripteur(d, fd);
  }
};

namespace {
// The name in the folder of the file of a save.
const char* nomDe(const FichierASauver& f) {
  return f.fichier() ? description(*f.fichier()).nom() : f.reprise()->nom().c_str();
}

constexpr std::string_view PREFIXE_REPRISE = "reprise-";
constexpr std::string_view SUFFIXE_REPRISE = ".txt";

// Reads `n` decimal digits of `texte` from `i`; false when one is not a digit.
bool chiffres(std::string_view texte, std::size_t& i, std::size_t n, std::int64_t& valeur) {
  if (texte.size() < i + n) return false;
  valeur = 0;
  for (std::size_t k = 0; k < n; ++k, ++i) {
    const char o = texte[i];
    if (o < '0' || o > '9') return false;
    valeur = valeur * 10 + (o - '0');
  }
  return true;
}

bool caractere(std::string_view texte, std::size_t& i, char attendu) {
  if (i >= texte.size() || texte[i] != attendu) return false;
  ++i;
  return true;
}

}  // namespace

NomReprise::NomReprise(std::string nom, std::int64_t secondes)
    : nom_(std::move(nom)), chemin_(std::string(NOM_DOSSIER) + "/" + nom_), secondes_(secondes) {}

NomReprise NomReprise::maintenant() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  tm utc{};
  ::gmtime_r(&t.tv_sec, &utc);
  char nom[96];
  std::snprintf(nom, sizeof nom, "%.*s%04d%02d%02d-%02d%02d%02d-%09ld-%d%.*s", static_cast<int>(PREFIXE_REPRISE.size()),
                PREFIXE_REPRISE.data(), utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                utc.tm_sec, static_cast<long>(t.tv_nsec), static_cast<int>(::getpid()),
                static_cast<int>(SUFFIXE_REPRISE.size()), SUFFIXE_REPRISE.data());
  return NomReprise(nom, static_cast<std::int64_t>(t.tv_sec));
}

std::optional<NomReprise> NomReprise::depuis(std::string_view nom) {
  if (!nom.starts_with(PREFIXE_REPRISE) || !nom.ends_with(SUFFIXE_REPRISE)) return std::nullopt;
  std::size_t i = PREFIXE_REPRISE.size();
  std::int64_t annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, nano = 0;
  if (!chiffres(nom, i, 4, annee) || !chiffres(nom, i, 2, mois) || !chiffres(nom, i, 2, jour) ||
      !caractere(nom, i, '-') || !chiffres(nom, i, 2, heure) || !chiffres(nom, i, 2, minute) ||
      !chiffres(nom, i, 2, seconde) || !caractere(nom, i, '-') || !chiffres(nom, i, 9, nano) ||
      !caractere(nom, i, '-')) {
    return std::nullopt;
  }
  // The process's id: 1 to 10 digits, then the suffix and nothing else.
  const std::size_t debutPid = i;
  while (i < nom.size() && nom[i] >= '0' && nom[i] <= '9' && i - debutPid < 10) ++i;
  if (i == debutPid || nom.substr(i) != SUFFIXE_REPRISE) return std::nullopt;
  if (mois < 1 || mois > 12 || jour < 1 || jour > 31 || heure > 23 || minute > 59 || seconde > 60) return std::nullopt;
  tm utc{};
  utc.tm_year = static_cast<int>(annee - 1900);
  utc.tm_mon = static_cast<int>(mois - 1);
  utc.tm_mday = static_cast<int>(jour);
  utc.tm_hour = static_cast<int>(heure);
  utc.tm_min = static_cast<int>(minute);
  utc.tm_sec = static_cast<int>(seconde);
  return NomReprise(std::string(nom), static_cast<std::int64_t>(::timegm(&utc)));
}

const char* FichierASauver::chemin() const { return fichier_ ? cheminFichier(*fichier_) : reprise_->chemin().c_str(); }

LectureDossier::LectureDossier(DossierDonnees& dossier) : dossier_(dossier) {
  Disque& disque = dossier.disque();
  for (int essai = 0; essai < ESSAIS_DOSSIER; ++essai) {
    errno = 0;
    fd_ = Descripteur(disque, disque.ouvrir(AT_FDCWD, dossier.chemin(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.valide()) {
      erreur_ = errno != 0 ? errno : EIO;
      // A folder that may be crossed but not listed cannot be locked: its files may still be
      // read through a path, but none is written.
      fd_ = Descripteur(disque, disque.ouvrir(AT_FDCWD, dossier.chemin(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      etat_ = fd_.valide() ? EtatVerrou::Refuse : EtatVerrou::SansDossier;
      return;
    }
    if (int refus = attendreVerrou(disque, dossier.console(), fd_.get(), dossier.unites_ == 0); refus != 0) {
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
      // The one place a proof of the lock is made: the lock of fd_ taken, on the folder named.
      verrou_.emplace(VerrouTenu::Cle{}, disque, fd_.get());
      return;
    }
    fd_.fermer();  // lets the old folder's lock go
  }
  // Replaced again and again: the session does without the lock, and so without saving.
  etat_ = EtatVerrou::Refuse;
  erreur_ = EBUSY;
}

bool FichierASauver::relire(Console&, LectureDossier&) { return true; }

UniteSauvegarde::UniteSauvegarde(DossierDonnees& dossier) : dossier_(&dossier) {
  sigset_t retenus;
  sigemptyset(&retenus);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&retenus, s);
  ::sigprocmask(SIG_BLOCK, &retenus, &avant_);
  struct sigaction ignorer {};
  ignorer.sa_handler = SIG_IGN;
  sigemptyset(&ignorer.sa_mask);
  ::sigaction(SIGXFSZ, &ignorer, &xfszAvant_);
  if (dossier.unites_++ == 0) dossier.console_.differerEcranFerme();
}

UniteSauvegarde::UniteSauvegarde(UniteSauvegarde&& autre) noexcept
    : dossier_(autre.dossier_), avant_(autre.avant_), xfszAvant_(autre.xfszAvant_) {
  autre.dossier_ = nullptr;
}

UniteSauvegarde& UniteSauvegarde::operator=(UniteSauvegarde&& autre) noexcept {
  if (this != &autre) {
    fermer();
    dossier_ = autre.dossier_;
    avant_ = autre.avant_;
    xfszAvant_ = autre.xfszAvant_;
    autre.dossier_ = nullptr;
  }
  return *this;
}

UniteSauvegarde::~UniteSauvegarde() { fermer(); }

void UniteSauvegarde::fermer() noexcept {
  if (dossier_ == nullptr) return;
  DossierDonnees& dossier = *dossier_;
  dossier_ = nullptr;
  if (--dossier.unites_ == 0) static_cast<void>(dossier.console_.cesserDeDiffererEcranFerme());
  ::sigaction(SIGXFSZ, &xfszAvant_, nullptr);
  // A signal held meanwhile takes its usual effect here, at the outermost unit.
  ::sigprocmask(SIG_SETMASK, &avant_, nullptr);
}

void UniteSauvegarde::terminer() {
  if (dossier_ == nullptr) return;
  DossierDonnees& dossier = *dossier_;
  // What the unit had to say is out before a held signal may end the program: a closed screen is
  // only noted meanwhile.
  dossier.console_.vider();
  const bool ecranFerme = dossier.unites_ == 1 && dossier.console_.cesserDeDiffererEcranFerme();
  fermer();
  if (ecranFerme) dossier.console_.lancerFermeture();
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

void DossierDonnees::tenir(const std::function<void(LectureDossier&)>& etape, bool demarrage) {
  ArretsRetenus arrets;
  std::exception_ptr echec;
  {
    LectureDossier lecture(*this);
    console_.debutRetenue();
    try {
      if (demarrage && lecture.etat() == EtatVerrou::Refuse) {
        avertirVerrouRefuse(console_, lecture.erreur());
        refusAuDemarrage_ = lecture.erreur();
      }
      etape(lecture);
    } catch (...) {
      echec = std::current_exception();
    }
    // What the start-up load read, whichever way it ended, decides what this run may write back.
    if (demarrage) {
      for (const DescriptionFichier& d : FICHIERS) lectureAuDemarrage_[rang(d.fichier)] = lecture.lecture(d.fichier);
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

void DossierDonnees::chargerAuDemarrage(const std::function<void(LectureDossier&)>& etape) { tenir(etape, true); }

void DossierDonnees::sousVerrou(const std::function<void(LectureDossier&)>& etape) { tenir(etape, false); }

DossierDonnees::Interdiction DossierDonnees::interdiction(const FichierASauver& f) const {
  if (f.fichier() && lectureAuDemarrage_[rang(*f.fichier())] != Lecture::Entiere) return Interdiction::NonLuEntier;
  if (refusAuDemarrage_ != 0) return Interdiction::VerrouRefuseAuDemarrage;
  return Interdiction::Aucune;
}

bool DossierDonnees::refuseDAvance(FichierASauver& f) {
  switch (interdiction(f)) {
    case Interdiction::Aucune:
      return false;
    case Interdiction::NonLuEntier:
      avertirNonReecrit(console_, f.chemin());
      break;
    case Interdiction::VerrouRefuseAuDemarrage:
      avertirNonEnregistreSansVerrou(console_, f.chemin());
      break;
  }
  f.devenir_ = DevenirFichier::Interdit;
  return true;
}

void DossierDonnees::sauvegarderSousVerrou(LectureDossier& l, FichierASauver& f) {
  const char* const chemin = f.chemin();
  if (refuseDAvance(f)) return;
  if (l.etat() == EtatVerrou::Refuse) {
    avertirNonEnregistreSansVerrou(console_, chemin);
    return;
  }
  if (!f.relire(console_, l)) {
    // A recovery file's owner tells in its own words what it found.
    if (f.fichier()) avertirRelectureIncomplete(console_, chemin);
    return;
  }
  // Nothing is written without the proof of the lock: here, the folder could not be opened.
  const VerrouTenu* const verrou = l.verrou();
  const int sansVerrou = l.erreur() != 0 ? l.erreur() : EIO;
  if (f.action_ == FichierASauver::Action::Supprimer) {
    const int erreur = verrou != nullptr ? supprimerFichier(*verrou, nomDe(f)) : sansVerrou;
    if (erreur != 0) {
      f.direEchec(console_, erreur);
      return;
    }
    f.devenir_ = DevenirFichier::Enregistre;
    return;
  }
  Texte contenu;
  if (!f.fusionner(console_, contenu)) {
    f.devenir_ = DevenirFichier::Decline;
    return;
  }
  if (verrou == nullptr) {
    f.direEchec(console_, sansVerrou);
    return;
  }
  const IssueEcriture e = remplacerFichier(*verrou, nomDe(f), contenu.contenu(), f.modeNouveau());
  switch (e.ecriture) {
    case Ecriture::NonFaite:
      if (e.lien) avertirLienNonSuivi(console_, chemin);
      f.direEchec(console_, e.erreur);
      return;
    case Ecriture::Abimee:
      avertirFichierAbime(console_, chemin, e.erreur);
      return;
    case Ecriture::Faite:
      f.devenir_ = DevenirFichier::Enregistre;
      if (!e.synchronise) {
        avertirFichierNonSynchronise(console_, chemin);
      } else if (!e.dossierSynchronise) {
        avertirDossierNonSynchronise(console_, chemin);
      }
      return;
  }
}

void DossierDonnees::sauvegarder(std::initializer_list<FichierASauver*> fichiers) { sauvegarderListe(fichiers); }

void DossierDonnees::sauvegarder(const std::vector<FichierASauver*>& fichiers) { sauvegarderListe(fichiers); }

template <class Liste>
void DossierDonnees::sauvegarderListe(const Liste& fichiers) {
  UniteSauvegarde unite(*this);
  bool aEcrire = false;
  for (FichierASauver* f : fichiers) {
    f->devenir_ = DevenirFichier::NonEnregistre;
    aEcrire = aEcrire || interdiction(*f) == Interdiction::Aucune;
  }
  if (aEcrire) {
    // Every file under one hold of the lock: another session sees all of the save or none of it.
    tenir(
        [&](LectureDossier& l) {
          for (FichierASauver* f : fichiers) sauvegarderSousVerrou(l, *f);
        },
        false);
  } else {
    // Nothing may be written: no lock to wait for, only what each file comes to.
    for (FichierASauver* f : fichiers) static_cast<void>(refuseDAvance(*f));
  }
  unite.terminer();
}

ssize_t FichierLu::lire(void* tampon, std::size_t n) {
  if (disque_ == nullptr) {
    errno = EBADF;
    return -1;
  }
  return disque_->lire(fd_.get(), tampon, n);
}

namespace {
ResultatOuverture ouvrirNomme(const LectureDossier& l, const char* nom, const char* chemin, FichierLu& fichier) {
  if (l.etat() == EtatVerrou::SansDossier) {
    return {l.erreur() == ENOENT ? Ouverture::Absente : Ouverture::Impossible, l.erreur()};
  }
  Disque& disque = AccesDossier::disque(l);
  errno = 0;
  // Not blocking on the open: a pipe put in place of the file must not hang the session. Never
  // through a symbolic link: a link planted in the folder could show any file of the reader's.
  const int fd =
      disque.ouvrir(AccesDossier::dossier(l), nom, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int erreur = errno != 0 ? errno : EIO;
    if (erreur == ELOOP) avertirLienNonSuivi(AccesDossier::console(l), chemin);
    return {erreur == ENOENT ? Ouverture::Absente : Ouverture::Impossible, erreur};
  }
  AccesDossier::ouvrir(fichier, disque, fd);
  // Only a regular file holds a table; a directory, a device or a pipe is left alone.
  struct stat st {};
  if (disque.etat(fd, st) != 0) return {Ouverture::PasUnFichier, errno != 0 ? errno : EIO};
  if (S_ISDIR(st.st_mode)) return {Ouverture::PasUnFichier, EISDIR};
  if (!S_ISREG(st.st_mode)) return {Ouverture::PasUnFichier, 0};
  return {Ouverture::Ouverte, 0};
}
}  // namespace

ResultatOuverture ouvrirEnLecture(const LectureDossier& l, FichierDonnees f, FichierLu& fichier) {
  return ouvrirNomme(l, description(f).nom(), cheminFichier(f), fichier);
}

ResultatOuverture ouvrirEnLecture(const LectureDossier& l, const NomReprise& r, FichierLu& fichier) {
  return ouvrirNomme(l, r.nom().c_str(), r.chemin().c_str(), fichier);
}

std::vector<NomReprise> listerReprises(const LectureDossier& l) {
  std::vector<NomReprise> noms;
  if (l.etat() == EtatVerrou::SansDossier) return noms;
  AccesDossier::disque(l).lister(AccesDossier::dossier(l), [&](const char* nom) {
    if (auto r = NomReprise::depuis(nom)) noms.push_back(std::move(*r));
  });
  std::sort(noms.begin(), noms.end());
  return noms;
}

}  // namespace chariot
