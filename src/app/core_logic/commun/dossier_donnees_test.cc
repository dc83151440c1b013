// The data folder: its lock (refused, waited for, taken on a folder put in place meanwhile), the
// screen kept quiet while it is held, and the save unit that holds the ending signals.
#include "app/core_logic/commun/dossier_donnees.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/format.h"
#include "outils/dossier_de_travail.h"

namespace chariot {
namespace {

namespace fs = std::filesystem;

// The class under test, under a name that the suite, named after the file, leaves free.
using Donnees = chariot::DossierDonnees;

class DossierDonnees : public DossierDeTravail {
 protected:
  void SetUp() override {
    DossierDeTravail::SetUp();
    ecran_ = ::open("ecran", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(ecran_, 0);
  }
  void TearDown() override {
    ::close(ecran_);
    DossierDeTravail::TearDown();
  }
  // What reached the screen (standard output and error both go there) so far.
  std::string ecran() const { return lire("ecran"); }
  static std::string lireDans(const LectureDossier& v, FichierDonnees f) {
    FichierLu fichier;
    if (ouvrirEnLecture(v, f, fichier).ouverture != Ouverture::Ouverte) return "<non ouvert>";
    std::string texte;
    char tampon[256];
    for (ssize_t n; (n = fichier.lire(tampon, sizeof tampon)) > 0;) texte.append(tampon, static_cast<std::size_t>(n));
    return texte;
  }

  int ecran_ = -1;
};

// A file replaced whole by `contenu`, nothing read again; the errors its failures were told with.
struct Remplacement final : FichierASauver {
  Remplacement(FichierDonnees f, std::string texte) : FichierASauver(f, 0666), contenu(std::move(texte)) {}
  bool fusionner(Console&, Texte& t) override {
    t.ajouter(contenu);
    return true;
  }
  void direEchec(Console& c, int erreur) const override {
    c.signaler("échec : %s\n", std::strerror(erreur));
    echecs.push_back(erreur);
  }
  std::string contenu;
  mutable std::vector<int> echecs;
};

// The real disk, but flock refused as a network file system refuses it, `refus` times (-1: always).
struct VerrouRefuse final : Disque {
  int refus = -1;
  int appelVerrouiller(int fd, int operation) override {
    if (refus == 0) return Disque::appelVerrouiller(fd, operation);
    if (refus > 0) --refus;
    errno = ENOLCK;
    return -1;
  }
};

// The real disk, but the folder may only be opened as a path, as one that may be crossed but not
// listed (root reads every folder, so the mode alone cannot show it).
struct DossierIlisible final : Disque {
  int appelOuvrir(int dossier, const char* nom, int drapeaux) override {
    if ((drapeaux & O_DIRECTORY) != 0 && (drapeaux & O_PATH) == 0 && std::string_view(nom) == "donnee") {
      errno = EACCES;
      return -1;
    }
    return Disque::appelOuvrir(dossier, nom, drapeaux);
  }
};

constexpr std::string_view NON_ENREGISTRE_SANS_VERROU =
    "Le fichier donnee/client.txt n'a pas été enregistré : le système refuse le verrou du dossier donnee.\n";

// A lock that cannot be had lets the files be read, but none written; at the start-up load it is
// told with its reason, and no later save of the run writes, even once the lock could be had.
TEST_F(DossierDonnees, VerrouRefuseLitMaisNEcritRien) {
  std::ofstream("donnee/client.txt") << "1 2.00 0\n";
  VerrouRefuse refuseUneFois;
  refuseUneFois.refus = 1;
  DossierIlisible ilisible;
  const struct {
    const char* cas;
    Disque& disque;
    std::string raison;
  } cas[] = {
      {"refusé par le système", refuseUneFois, "No locks available"},
      {"dossier qu'on peut traverser mais pas lister", ilisible, "Permission denied"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    ASSERT_EQ(::ftruncate(ecran_, 0), 0);
    ASSERT_EQ(::lseek(ecran_, 0, SEEK_SET), 0);
    Console c(-1, ecran_, ecran_);
    Donnees dossier(c, k.disque);
    dossier.chargerAuDemarrage([&](const LectureDossier& l) {
      EXPECT_EQ(l.etat(), EtatVerrou::Refuse);
      EXPECT_EQ(l.verrou(), nullptr) << "no proof of a lock refused, though the folder is open";
      EXPECT_EQ(lireDans(l, FichierDonnees::Clients), "1 2.00 0\n");
    });
    Remplacement f(FichierDonnees::Clients, "9 9.00 0\n");
    dossier.sauvegarder({&f});
    dossier.sauvegarder({&f});
    EXPECT_EQ(f.devenir(), DevenirFichier::Interdit);
    EXPECT_TRUE(f.echecs.empty());
    EXPECT_EQ(ecran(), "Attention : le système refuse le verrou du dossier donnee (" + k.raison +
                           ") : les tables sont chargées, mais rien ne sera enregistré.\n" +
                           std::string(NON_ENREGISTRE_SANS_VERROU) + std::string(NON_ENREGISTRE_SANS_VERROU));
    EXPECT_EQ(lire("donnee/client.txt"), "1 2.00 0\n");
  }
}

// A lock refused at a save concerns that save only: the next one writes.
TEST_F(DossierDonnees, VerrouRefuseAUneSauvegardeSeulement) {
  std::ofstream("donnee/client.txt") << "1 2.00 0\n";
  Console c(-1, ecran_, ecran_);
  VerrouRefuse disque;
  disque.refus = 0;
  Donnees dossier(c, disque);
  dossier.chargerAuDemarrage([](const LectureDossier& l) {
    EXPECT_EQ(l.etat(), EtatVerrou::Tenu);
    EXPECT_NE(l.verrou(), nullptr);
  });
  Remplacement f(FichierDonnees::Clients, "9 9.00 0\n");
  disque.refus = 1;
  dossier.sauvegarder({&f});
  EXPECT_EQ(f.devenir(), DevenirFichier::NonEnregistre);
  EXPECT_EQ(lire("donnee/client.txt"), "1 2.00 0\n");
  dossier.sauvegarder({&f});
  EXPECT_TRUE(f.enregistre());
  EXPECT_EQ(lire("donnee/client.txt"), "9 9.00 0\n");
  EXPECT_EQ(ecran(), NON_ENREGISTRE_SANS_VERROU);
}

// A file not read whole at the start-up load is never written back, and the save takes no lock
// for it.
TEST_F(DossierDonnees, FichierNonLuEnEntierJamaisReecrit) {
  std::ofstream("donnee/client.txt") << "1 2.00 0\nmot\n";
  Console c(-1, ecran_, ecran_);
  VerrouRefuse disque;
  disque.refus = 0;
  Donnees dossier(c, disque);
  dossier.chargerAuDemarrage([](LectureDossier& l) { l.noterLecture(FichierDonnees::Clients, Lecture::Incomplete); });
  // A read elsewhere in the session changes nothing of what the start-up load found.
  dossier.sousVerrou([](LectureDossier& l) { l.noterLecture(FichierDonnees::Clients, Lecture::Entiere); });
  disque.refus = -1;  // a lock asked for would be told refused
  Remplacement f(FichierDonnees::Clients, "9 9.00 0\n");
  dossier.sauvegarder({&f});
  EXPECT_EQ(f.devenir(), DevenirFichier::Interdit);
  EXPECT_EQ(ecran(), "Le fichier donnee/client.txt n'a pas été réécrit : il n'avait pas été lu en entier.\n");
  EXPECT_EQ(lire("donnee/client.txt"), "1 2.00 0\nmot\n");
}

// Nothing reaches the screen while the lock is held; then everything, in the order written,
// standard output and error interleaved as they were given.
TEST_F(DossierDonnees, EcranMuetSousLeVerrou) {
  Console c(-1, ecran_, ecran_);
  Donnees dossier(c);
  c.afficher("avant ");
  dossier.sousVerrou([&](const LectureDossier&) {
    c.afficher("A ");
    c.signaler("B ");
    c.vider();
    c.afficher("C ");
    c.signaler("D ");
    EXPECT_EQ(ecran(), "");
  });
  EXPECT_EQ(ecran(), "avant A B C D ");
}

// Job-control stops wait while the lock is held, and only then.
TEST_F(DossierDonnees, ArretsRetenusSousLeVerrou) {
  Console c(-1, -1, -1);
  Donnees dossier(c);
  auto retenus = [] {
    sigset_t masque;
    ::sigprocmask(SIG_SETMASK, nullptr, &masque);
    return sigismember(&masque, SIGTSTP) == 1 && sigismember(&masque, SIGTTIN) == 1 &&
           sigismember(&masque, SIGTTOU) == 1;
  };
  bool pendant = false;
  dossier.sousVerrou([&](const LectureDossier& v) {
    EXPECT_EQ(v.etat(), EtatVerrou::Tenu);
    pendant = retenus();
  });
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(retenus());
}

// A script that puts another folder in the place of donnee/ while a session waits for the lock: the
// session locks the new folder and works in it; when it is replaced at every try, it gives up the
// lock and saves nothing.
TEST_F(DossierDonnees, DossierRemplacePendantLAttente) {
  struct Remplacer final : Disque {
    int fois = 0;
    int appelVerrouiller(int fd, int operation) override {
      if (fois > 0) {
        --fois;
        fs::rename("donnee", "donnee.ancien" + std::to_string(fois));
        fs::create_directory("donnee");
        std::ofstream("donnee/client.txt") << "nouveau " << fois << "\n";
      }
      return Disque::appelVerrouiller(fd, operation);
    }
  };
  std::ofstream("donnee/client.txt") << "ancien\n";
  Console c(-1, -1, -1);
  Remplacer une;
  une.fois = 1;
  Donnees dossier(c, une);
  struct Relu final : FichierASauver {
    Relu() : FichierASauver(FichierDonnees::Clients, 0666) {}
    bool relire(Console&, LectureDossier& l) override {
      etat = l.etat();
      lu = lireDans(l, FichierDonnees::Clients);
      return true;
    }
    bool fusionner(Console&, Texte& t) override {
      t.ajouter("ecrit\n");
      return true;
    }
    void direEchec(Console&, int) const override {}
    EtatVerrou etat = EtatVerrou::SansDossier;
    std::string lu;
  } f;
  dossier.sauvegarder({&f});
  EXPECT_EQ(f.etat, EtatVerrou::Tenu);
  EXPECT_EQ(f.lu, "nouveau 0\n");
  EXPECT_TRUE(f.enregistre());
  EXPECT_EQ(lire("donnee/client.txt"), "ecrit\n");
  EXPECT_EQ(lire("donnee.ancien0/client.txt"), "ancien\n");

  Remplacer toujours;
  toujours.fois = 1000;
  Donnees instable(c, toujours);
  instable.sousVerrou([&](const LectureDossier& v) {
    EXPECT_EQ(v.etat(), EtatVerrou::Refuse);
    EXPECT_EQ(v.verrou(), nullptr) << "no proof of the lock of a folder no longer named donnee";
  });
}

// A folder that is missing is no lock to take: every file call reports the folder's own error.
TEST_F(DossierDonnees, DossierAbsent) {
  fs::remove("donnee");
  Console c(-1, -1, -1);
  Donnees dossier(c);
  dossier.sousVerrou([&](const LectureDossier& v) {
    EXPECT_EQ(v.etat(), EtatVerrou::SansDossier);
    FichierLu f;
    const ResultatOuverture o = ouvrirEnLecture(v, FichierDonnees::Articles, f);
    EXPECT_EQ(o.ouverture, Ouverture::Absente);
    EXPECT_EQ(o.erreur, ENOENT);
  });
  Remplacement f(FichierDonnees::Articles, "x");
  dossier.sauvegarder({&f});
  EXPECT_EQ(f.echecs, std::vector<int>{ENOENT});
  EXPECT_EQ(f.devenir(), DevenirFichier::NonEnregistre);
}

// A missing folder is named at start-up, with the working directory (its control bytes shown as
// '?'); a folder that is there says nothing.
TEST_F(DossierDonnees, DossierAbsentNommeAuDemarrage) {
  {
    Console c(-1, ecran_, ecran_);
    Donnees(c).signalerSiAbsent();
  }
  EXPECT_EQ(ecran(), "");
  const fs::path ici = dossier_ / "caisse\tdu\x1b soir";
  fs::create_directory(ici);
  fs::current_path(ici);
  {
    Console c(-1, ecran_, ecran_);
    Donnees(c).signalerSiAbsent();
  }
  fs::current_path(dossier_);
  EXPECT_EQ(ecran(), "Attention : le dossier donnee est introuvable dans " + dossier_.string() +
                         "/caisse?du? soir : les tables seront vides et ne pourront pas être enregistrées.\n");
}

// A session that waits about a second for the lock says so, once, and goes on waiting.
TEST_F(DossierDonnees, AttenteDiteUneFois) {
  const int script = ::open("donnee", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(script, 0);
  ASSERT_EQ(::flock(script, LOCK_EX), 0);
  // The timer of the wait must reach the session's thread, as it reaches the program's only one.
  sigset_t alarme, avant;
  sigemptyset(&alarme);
  sigaddset(&alarme, SIGALRM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &alarme, &avant), 0);
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  Console c(-1, -1, tube[1]);
  Donnees dossier(c);
  bool tenu = false;
  std::jthread session([&] {
    dossier.sousVerrou([&](const LectureDossier& v) { tenu = v.etat() == EtatVerrou::Tenu; });
    c.vider();
    ::close(tube[1]);
  });
  // The notice is what tells the test that the session waits.
  const std::string avis =
      "Le dossier donnee est utilisé par une autre session ou un script : attente de la fin de son enregistrement.\n";
  std::string dit;
  char tampon[512];
  while (dit.size() < avis.size()) {
    const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
    if (n <= 0) ::close(script);  // never leave the session waiting
    ASSERT_GT(n, 0);
    dit.append(tampon, static_cast<std::size_t>(n));
  }
  EXPECT_FALSE(tenu);
  ::close(script);
  session.join();
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) dit.append(tampon, static_cast<std::size_t>(n));
  ::close(tube[0]);
  ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  EXPECT_TRUE(tenu);
  EXPECT_EQ(dit, avis);
}

// Other signals that interrupt the wait, before the second is over and after the notice: the
// notice waits for the second, and is not said again.
TEST_F(DossierDonnees, AttenteDiteApresLaSecondeMalgreLesInterruptions) {
  struct Interrompue final : Disque {
    int script = -1;  // the hold of a script on the folder's lock
    int attentes = 0;
    std::string vuAvantLaSeconde = "<pas d'attente>";
    std::string (*ecran)() = nullptr;
    int appelVerrouiller(int fd, int operation) override {
      if ((operation & LOCK_NB) != 0) return Disque::appelVerrouiller(fd, operation);
      ++attentes;
      if (attentes == 4) {
        // The real wait, which the second's timer interrupts.
        vuAvantLaSeconde = ecran();
        return Disque::appelVerrouiller(fd, operation);
      }
      if (attentes == 8) {
        ::close(script);
        return Disque::appelVerrouiller(fd, operation);
      }
      errno = EINTR;
      return -1;
    }
  } d;
  d.script = ::open("donnee", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(d.script, 0);
  ASSERT_EQ(::flock(d.script, LOCK_EX), 0);
  d.ecran = [] { return lire("ecran"); };
  Console c(-1, -1, ecran_);
  Donnees dossier(c, d);
  bool tenu = false;
  dossier.sousVerrou([&](const LectureDossier& v) { tenu = v.etat() == EtatVerrou::Tenu; });
  c.vider();
  EXPECT_TRUE(tenu);
  EXPECT_EQ(d.attentes, 8);
  EXPECT_EQ(d.vuAvantLaSeconde, "");
  EXPECT_EQ(ecran(),
            "Le dossier donnee est utilisé par une autre session ou un script : attente de la fin de son "
            "enregistrement.\n");
}

volatile sig_atomic_t interrompu = 0;
void noterInterruption(int) { interrompu = 1; }

// Ctrl-C during a save waits until the save unit ends, then takes its effect.
TEST_F(DossierDonnees, InterruptionRetenuePendantLaSauvegarde) {
  struct sigaction action {
  }, avant{};
  action.sa_handler = noterInterruption;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &action, &avant), 0);
  interrompu = 0;
  struct Interrompre final : Disque {
    bool vuPendant = false;
    ssize_t appelEcrire(int fd, const void* donnees, size_t n) override {
      ::raise(SIGINT);
      vuPendant = vuPendant || interrompu != 0;
      return Disque::appelEcrire(fd, donnees, n);
    }
  } d;
  Console c(-1, -1, -1);
  Donnees dossier(c, d);
  bool avantFin = true;
  Remplacement f(FichierDonnees::Clients, "7 4.50 0\n");
  // What the caller tells of the save, in the unit open around it, is still inside it.
  UniteSauvegarde unite = dossier.ouvrirUnite();
  dossier.sauvegarder({&f});
  avantFin = interrompu != 0;
  unite.terminer();
  const bool apres = interrompu != 0;
  sigaction(SIGINT, &avant, nullptr);
  EXPECT_TRUE(f.enregistre());
  EXPECT_FALSE(d.vuPendant);
  EXPECT_FALSE(avantFin);
  EXPECT_TRUE(apres);
  EXPECT_EQ(lire("donnee/client.txt"), "7 4.50 0\n");
}

// Under a file size limit the write fails (EFBIG) instead of the signal killing the program, and
// the old file stays. Run in a child so the limit does not reach the other tests.
TEST_F(DossierDonnees, LimiteDeTailleEchoueSansTuer) {
  std::ofstream("donnee/client.txt") << "1 2.00 0\n";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit limite{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limite);
    Console c(-1, -1, -1);
    Donnees dossier(c);
    Remplacement f(FichierDonnees::Clients, std::string(100000, 'x'));
    dossier.sauvegarder({&f});
    _exit(f.echecs.size() == 1 ? f.echecs[0] : 0);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
  ASSERT_TRUE(WIFEXITED(statut)) << "killed by signal " << WTERMSIG(statut);
  EXPECT_EQ(WEXITSTATUS(statut), EFBIG);
  EXPECT_EQ(lire("donnee/client.txt"), "1 2.00 0\n");
}

// The names of recovery files: a new one reads back with its time, names sort by time, and nothing
// but such a name is taken for one (the data files, the temporary files of a save, near misses).
TEST_F(DossierDonnees, NomsDeReprise) {
  const NomReprise nouveau = NomReprise::maintenant();
  const auto relu = NomReprise::depuis(nouveau.nom());
  ASSERT_TRUE(relu.has_value()) << nouveau.nom();
  EXPECT_EQ(relu->secondes(), nouveau.secondes());
  EXPECT_EQ(nouveau.chemin(), "donnee/" + nouveau.nom());
  EXPECT_NEAR(static_cast<double>(nouveau.secondes()), static_cast<double>(std::time(nullptr)), 5);

  const auto a = NomReprise::depuis("reprise-20270102-083000-000000000-4242.txt");
  const auto b = NomReprise::depuis("reprise-20270102-083000-000000001-1.txt");
  const auto c = NomReprise::depuis("reprise-20280229-235960-999999999-7.txt");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->secondes(), 1798878600);  // 2027-01-02 08:30:00 UTC
  EXPECT_TRUE(*a < *b && *b < *c);
  EXPECT_EQ(c->secondes(), 1835481600);  // 2028-02-29 23:59:60, a leap second: 2028-03-01 00:00:00

  for (const char* nom :
       {"articles.txt", "client.txt", "mdp.txt", ".reprise-20270102-083000-000000000-4242.txt",
        ".reprise-20270102-083000-000000000-4242.txt.chariot-AbC123",
        "reprise-20270102-083000-000000000-4242.txt.chariot-AbC123", "reprise-20270102-083000-000000000-.txt",
        "reprise-20270102-083000-00000000-1.txt", "reprise-20271302-083000-000000000-1.txt",
        "reprise-20270102-243000-000000000-1.txt", "reprise-20270102-083000-000000000-12345678901.txt",
        "reprise-20270102-083000-000000000-1.txt/", "reprise-2027O102-083000-000000000-1.txt"}) {
    EXPECT_FALSE(NomReprise::depuis(nom).has_value()) << nom;
  }
}

// The recovery files of the folder are listed oldest first, and nothing else is.
TEST_F(DossierDonnees, ReprisesListeesDansLOrdre) {
  for (const char* nom : {"reprise-20270102-170000-000000000-77.txt", "reprise-20270102-083000-000000000-4242.txt",
                          "articles.txt", ".reprise-20270102-083000-000000000-9.txt.chariot-AbC123"}) {
    std::ofstream(std::string("donnee/") + nom) << "x";
  }
  Console c(-1, ecran_, ecran_);
  Donnees dossier(c);
  std::vector<std::string> noms;
  dossier.sousVerrou([&](const LectureDossier& l) {
    for (const NomReprise& r : listerReprises(l)) noms.push_back(r.nom());
  });
  EXPECT_EQ(noms, (std::vector<std::string>{"reprise-20270102-083000-000000000-4242.txt",
                                            "reprise-20270102-170000-000000000-77.txt"}));
}

}  // namespace
}  // namespace chariot
