// The lock of donnee/ at its edges, the program run whole: a signal that ends the program, a stop
// from the terminal, a terminal paused, a kill, a folder replaced by a script, a lock the system
// refuses or a script holds, a password changed while a login waits. The moment that matters is
// made exact by the library of held calls (appels_retenus.cc, loaded into the program): a call on a
// data file is announced, held until the driver lets it go, or refused. Each answer is sent once
// its question is on screen; each key once the program waits for it.
//
//   robustesse_bords_du_verrou PROGRAMME BIBLIOTHEQUE_DES_APPELS_RETENUS
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "dialogues.h"
#include "outils.h"
#include "outils/processus.h"
#include "terminal.h"

namespace {

using namespace robustesse;
using namespace robustesse::dialogues;
using horloge = std::chrono::steady_clock;

std::string programme;
std::string bibliotheque;
Bilan bilan;

// The cases that failed, named once each at the end (only the first failures are shown).
std::vector<std::string> casEnEchec;
// Names the case of its scope in the summary when it failed.
class Cas {
 public:
  explicit Cas(std::string nom) : nom_(std::move(nom)), avant_(bilan.echecs()) {}
  ~Cas() {
    if (bilan.echecs() != avant_) casEnEchec.push_back(nom_);
  }
  Cas(const Cas&) = delete;
  Cas& operator=(const Cas&) = delete;

 private:
  std::string nom_;
  int avant_;
};

const std::string AVIS_ATTENTE =
    "Le dossier donnee est utilisé par une autre session ou un script : attente de la fin de son enregistrement.";
const std::string SAUVEGARDES = "Sauvegarde des articles effectuée.\nSauvegarde des clients effectuée.\n";

// What a held call said: the program, the call and the path it was about.
struct Annonce {
  pid_t pid = 0;
  std::string appel;
  std::string chemin;
  int operation = 0;
  unsigned long long inode = 0;  // of the descriptor's file, for a flock or an ftruncate
};

// The two FIFOs through which the library of held calls talks with the driver, in the test's
// folder, and the environment that loads it with one rule.
class Canal {
 public:
  Canal(const fs::path& dossier, std::string regle) : dossier_(dossier / "canal"), regle_(std::move(regle)) {
    fs::create_directory(dossier_);
    if (mkfifo((dossier_ / "annonces").c_str(), 0600) != 0 || mkfifo((dossier_ / "reprise").c_str(), 0600) != 0) {
      std::perror("mkfifo");
      std::exit(2);
    }
    // Held open both ways, so that the program never waits to open them nor writes to nobody.
    annonces_ = open((dossier_ / "annonces").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    reprise_ = open((dossier_ / "reprise").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (annonces_ < 0 || reprise_ < 0) {
      std::perror("canal");
      std::exit(2);
    }
  }
  ~Canal() {
    close(annonces_);
    close(reprise_);
  }
  Canal(const Canal&) = delete;
  Canal& operator=(const Canal&) = delete;

  std::map<std::string, std::string> environnement() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The sanitizers' runtime wants to be loaded first; the library of held calls comes before it
    // and uses none of it.
    const std::string options =
        std::string(asan != nullptr ? asan : "") + (asan != nullptr && *asan ? ":" : "") + "verify_asan_link_order=0";
    return {{"LD_PRELOAD", bibliotheque},
            {"RETENUE", regle_},
            {"RETENUE_CANAL", dossier_.string()},
            {"ASAN_OPTIONS", options}};
  }
  // The next announcement, or nothing after `limite` seconds (a failure, named after `quoi`, unless
  // `quoi` is empty).
  // With `fini`, the wait also ends, without a failure, once `fini()` holds.
  std::optional<Annonce> annonce(const std::string& quoi, double limite = 10,
                                 const std::function<bool()>& fini = nullptr) {
    const auto fin = horloge::now() + std::chrono::duration<double>(limite);
    for (;;) {
      const std::size_t ligne = recu_.find('\n');
      if (ligne != std::string::npos) {
        std::istringstream l(recu_.substr(0, ligne));
        recu_.erase(0, ligne + 1);
        Annonce a;
        l >> a.pid >> a.appel >> a.chemin >> a.operation >> a.inode;
        return a;
      }
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - horloge::now()).count();
      pollfd p{annonces_, POLLIN, 0};
      poll(&p, 1, static_cast<int>(fini ? std::clamp<long long>(reste, 0, 10) : std::max<long long>(reste, 0)));
      char b[4096];
      const ssize_t n = read(annonces_, b, sizeof b);
      if (n > 0) {
        recu_.append(b, static_cast<std::size_t>(n));
        continue;
      }
      if (fini && fini()) return std::nullopt;
      if (reste <= 0) {
        if (!quoi.empty()) bilan.echec(quoi + " : l'appel attendu n'est jamais venu (" + regle_ + ")");
        return std::nullopt;
      }
    }
  }
  // Forgets the announcements made so far.
  void oublier() {
    while (annonce("", 0)) {
    }
  }
  // Lets the held call go on.
  void reprendre() {
    if (write(reprise_, "r", 1) != 1) bilan.echec("canal : reprise impossible");
  }

 private:
  fs::path dossier_;
  std::string regle_;
  int annonces_ = -1, reprise_ = -1;
  std::string recu_;
};

// The program, to start in `d`.
outils::Demarrage demarrage(const fs::path& d, std::map<std::string, std::string> environnement = {}) {
  outils::Demarrage dem;
  dem.commande = {programme};
  dem.dossier = d;
  dem.environnement = std::move(environnement);
  return dem;
}

std::unique_ptr<SessionPilotee> session(const fs::path& d, const std::string& nom,
                                        std::map<std::string, std::string> environnement = {}) {
  return std::make_unique<SessionPilotee>(bilan, demarrage(d, std::move(environnement)), nom);
}

// A client session up to its menu: client `numero`, no budget, ample vehicle.
std::unique_ptr<SessionPilotee> client(const fs::path& d, std::int32_t numero, const std::string& nom,
                                       std::map<std::string, std::string> environnement = {}) {
  auto s = session(d, nom, std::move(environnement));
  jusquAuMenuClient(*s, numero);
  return s;
}

// A manager session up to its menu.
std::unique_ptr<SessionPilotee> responsable(const fs::path& d, const std::string& nom,
                                            std::map<std::string, std::string> environnement = {}) {
  auto s = session(d, nom, std::move(environnement));
  jusquAuMenuResponsable(*s);
  return s;
}
// A new article of unit weight, volume and price 3.
void ajouterArticle(SessionPilotee& s, std::int32_t ref) { dialogues::ajouterArticle(s, ref, 3, 3, 3); }

// donnee/ holds the three files, nothing else (no temporary file left).
void verifierDossier(const std::string& cas, const fs::path& donnee) {
  std::set<std::string> noms;
  for (const auto& f : fs::directory_iterator(donnee)) noms.insert(f.path().filename().string());
  if (noms != std::set<std::string>{"articles.txt", "client.txt", "mdp.txt"}) {
    std::string liste;
    for (const auto& n : noms) liste += " " + n;
    bilan.echec(cas + " : " + donnee.filename().string() + "/ contient" + liste);
  }
}

// ---------------------------------------------------------------------------------------------
// Ending signals during a save.

const char* nomSignal(int s) {
  return s == SIGHUP ? "SIGHUP" : s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : "?";
}

// The signal ended the program, after the save and before "Au revoir !".
void verifierFinParSignal(const std::string& cas, SessionPilotee& s, int signal) {
  const int statut = s.finir();
  if (statut != -1 || s.signalDeFin() != signal) {
    bilan.echec(cas + " : fin par statut " + std::to_string(statut) + ", signal " + std::to_string(s.signalDeFin()) +
                ", attendu le signal " + std::to_string(signal));
  }
  if (s.sortie().find(AU_REVOIR) != std::string::npos) bilan.echec(cas + " : « Au revoir ! » affiché malgré le signal");
}

// The signal comes while the save is held in its rename of one file, or waits for a script's
// lock: every file is saved, then the signal ends the program.
void signauxPendantLesSauvegardes() {
  for (const int sig : {SIGHUP, SIGINT, SIGTERM}) {
    {
      // The manager's quit, held in the rename of the article file: the client file is still to
      // be written when the signal comes.
      const std::string cas = std::string(nomSignal(sig)) + " pendant la sauvegarde du responsable";
      const Cas suivi(cas);
      Dossier d(donnees("1 2.00 0\n5 3.00 0\n"));
      Canal canal(d.chemin(), "renameat:articles.txt:attendre");
      auto r = responsable(d.chemin(), cas, canal.environnement());
      ajouterArticle(*r, 30);
      basculerCarte(*r, 5);
      quitter(*r);
      if (canal.annonce(cas)) {
        r->envoyerSignal(sig);
        canal.reprendre();
      }
      verifierFinParSignal(cas, *r, sig);
      if (r->sortie().find(SAUVEGARDES) == std::string::npos) bilan.echec(cas + " : sauvegardes non confirmées");
      verifierFichier(bilan, cas, d.chemin(), "donnee/articles.txt", ARTICLES + "\t 30\t  3.00\t 3.00\t 3.00\n");
      verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 2.00 0\n5 3.00 1\n");
      verifierDossier(cas, d.chemin() / "donnee");
    }
    {
      // The checkout save, held in its re-read of the client file (its third read, after the
      // start-up load and the re-read before checkout): nothing is written yet. Another session
      // spent the kitty meanwhile, so the deduction is refused, with its message, and the cart's
      // credit saved: all of it before the end.
      const std::string cas = std::string(nomSignal(sig)) + " pendant la sauvegarde du client";
      const Cas suivi(cas);
      Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
      Canal canal(d.chemin(), "openat:client.txt:attendre:3");
      auto c = client(d.chemin(), 7, cas, canal.environnement());
      client7AuMontant(*c);
      auto b = client(d.chemin(), 7, cas + " (b)");
      ajouterLigne(*b, 10, 1);
      passerEnCaisse(*b, "6");
      verifierFin(bilan, *b);
      c->envoyer("6\n");
      if (canal.annonce(cas)) {
        c->envoyerSignal(sig);
        canal.reprendre();
      }
      verifierFinParSignal(cas, *c, sig);
      const std::string message = cagnotteUtilisee("1.00");
      if (c->erreur() != message) bilan.echec(cas + " : erreur « " + montrer(c->erreur()) + " »");
      verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 1.00 0\n8 1.00 0\n");
      verifierDossier(cas, d.chemin() / "donnee");
    }
    {
      // The end save after a checkout that asked nothing (a suspended card past its budget), held
      // in its rename: checkout's verdict, still in the screen's buffer when the save began, is on
      // the screen before the signal ends the program.
      const std::string cas = std::string(nomSignal(sig)) + " pendant la sauvegarde de fin, le verdict affiché";
      const Cas suivi(cas);
      Dossier d(donnees("7 5.00 0\n8 1.00 1\n"));
      Canal canal(d.chemin(), "renameat:client.txt:attendre");
      auto s = session(d.chemin(), cas, canal.environnement());
      jusquAuMenuClient(*s, 8, "5");
      ajouterLigne(*s, 10, 1);
      s->envoyer("9\n");
      if (canal.annonce(cas)) {
        s->envoyerSignal(sig);
        canal.reprendre();
      }
      verifierFinParSignal(cas, *s, sig);
      const std::string verdict =
          "Vous ne pourrez pas payer. De plus vous ne pourrez pas utiliser votre cagnotte car votre carte est "
          "suspendu.\nPayement non effectué.\n";
      if (!s->sortie().ends_with(verdict)) bilan.echec(cas + " : verdict absent, « " + montrer(s->sortie()) + " »");
      verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 5.00 0\n8 1.00 1\n");
      verifierDossier(cas, d.chemin() / "donnee");
    }
    // The password save held in the rename of its file, or as it takes the lock (the third lock
    // of the session, after the login's read and the start-up load): the unit starts before it.
    for (const auto& [ou, regle] : {std::pair{"au renommage", "renameat:mdp.txt:attendre"},
                                    std::pair{"à la prise du verrou", "flock:donnee:attendre:3"}}) {
      const std::string cas = std::string(nomSignal(sig)) + " pendant l'enregistrement du mot de passe, " + ou;
      const Cas suivi(cas);
      Dossier d(donnees("7 5.00 0\n"));
      Canal canal(d.chemin(), regle);
      auto r = responsable(d.chemin(), cas, canal.environnement());
      changerMotDePasse(*r, "Caddies", 2);
      if (canal.annonce(cas)) {
        r->envoyerSignal(sig);
        canal.reprendre();
      }
      verifierFinParSignal(cas, *r, sig);
      verifierFichier(bilan, cas, d.chemin(), "donnee/mdp.txt", "Ecffkgu 2");
      verifierDossier(cas, d.chemin() / "donnee");
    }
    {
      // The wait for the lock is part of the save: the signal waits for the script, then for the
      // save.
      const std::string cas = std::string(nomSignal(sig)) + " pendant l'attente du verrou d'un script";
      const Cas suivi(cas);
      Dossier d(donnees("7 5.00 0\n"));
      auto c = client(d.chemin(), 7, cas);
      client7ALaDeduction(*c);
      VerrouDeScript script(d.chemin() / "donnee");
      c->envoyer("0\n");
      if (c->attendre(ROUGE + AVIS_ATTENTE + FIN_ROUGE, 5)) c->envoyerSignal(sig);
      script.lacher();
      verifierFinParSignal(cas, *c, sig);
      verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n");
      verifierDossier(cas, d.chemin() / "donnee");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Job-control stops.

// Whether `signal` waits, held, for the process `pid`: pending and blocked.
bool signalRetenu(pid_t pid, int signal) {
  std::ifstream etat("/proc/" + std::to_string(pid) + "/status");
  unsigned long long enAttente = 0, bloques = 0;
  for (std::string ligne; std::getline(etat, ligne);) {
    const auto masque = [&] { return std::stoull(ligne.substr(7), nullptr, 16); };
    if (ligne.rfind("SigPnd:", 0) == 0 || ligne.rfind("ShdPnd:", 0) == 0) enAttente |= masque();
    if (ligne.rfind("SigBlk:", 0) == 0) bloques = masque();
  }
  const unsigned long long bit = 1ULL << (signal - 1);
  return (enAttente & bit) != 0 && (bloques & bit) != 0;
}

// Whether the process `pid` is stopped.
bool arrete(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string tout;
  std::getline(stat, tout);  // one line
  const std::size_t fin = tout.rfind(')');
  return fin != std::string::npos && fin + 2 < tout.size() && (tout[fin + 2] == 'T' || tout[fin + 2] == 't');
}

// Waits, at most `limite` seconds, until `condition` holds.
bool attendreQue(const std::function<bool()>& condition, double limite = 5) {
  const auto fin = horloge::now() + std::chrono::duration<double>(limite);
  for (;;) {
    if (condition()) return true;
    if (horloge::now() > fin) return false;
    pollfd rien{-1, 0, 0};
    poll(&rien, 1, 5);  // the next look at /proc
  }
}

// A stop sent by another program (kill -TSTP, -TTIN, -TTOU) while the checkout save is held in
// the rename of the client file: it waits until the lock is let go, then stops the program, and
// another session saves meanwhile; continued, the session ends normally.
void arretsEnvoyesPendantLaSauvegarde() {
  for (const auto& [sig, nom] :
       {std::pair{SIGTSTP, "SIGTSTP"}, std::pair{SIGTTIN, "SIGTTIN"}, std::pair{SIGTTOU, "SIGTTOU"}}) {
    const std::string cas = std::string(nom) + " envoyé pendant la sauvegarde du client";
    const Cas suivi(cas);
    Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
    Canal canal(d.chemin(), "renameat:client.txt:attendre");
    outils::Demarrage dem = demarrage(d.chemin(), canal.environnement());
    dem.groupePropre = true;  // a group of its own, child of the driver's: not orphaned, so it may stop
    SessionPilotee c(bilan, dem, cas);
    jusquAuMenuClient(c, 7);
    ajouterLigne(c, 10, 1);
    passerEnCaisse(c);
    if (!canal.annonce(cas)) continue;
    c.envoyerSignal(sig);
    if (!attendreQue([&] { return signalRetenu(c.pid(), sig) || arrete(c.pid()); }) || arrete(c.pid())) {
      bilan.echec(cas + " : arrêté sous le verrou");
    }
    canal.reprendre();
    if (!attendreQue([&] { return arrete(c.pid()); })) bilan.echec(cas + " : pas arrêté une fois le verrou lâché");
    auto autre = client(d.chemin(), 8, cas + " (autre session)");
    ajouterLigne(*autre, 10, 1);
    passerEnCaisse(*autre);
    verifierFin(bilan, *autre);
    c.envoyerSignal(SIGCONT);
    verifierFin(bilan, c);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n8 2.00 0\n");
    verifierDossier(cas, d.chemin() / "donnee");
  }
}

// ---------------------------------------------------------------------------------------------
// At a terminal.

// Each session here has a terminal of its own, and the stand-in for a shell with job control
// (terminal.h) runs it as its job: the shell tells when the job stops or ends and, at the driver's
// word, gives it the terminal again and continues it, as fg.

// Waits, at most `limite` seconds, until SIGTSTP is held for the program at `t` or the shell tells
// it stopped. True when held; false (the report kept in `arret`) otherwise.
bool arretEnAttente(Terminal& t, std::optional<Terminal::Rapport>& arret, double limite = 5) {
  const auto fin = horloge::now() + std::chrono::duration<double>(limite);
  while (horloge::now() < fin) {
    if (signalRetenu(t.job(), SIGTSTP)) return true;
    arret = t.rapport(0.01);
    if (arret) return false;
  }
  return false;
}

// The client at the terminal up to its menu.
void clientAuTerminal(Terminal& t, std::int32_t numero) {
  t.repondre(NUMERO, std::to_string(numero) + "\n");
  t.repondre(BUDGET, "0\n");
  t.repondre(VOLUME, "1000\n");
  t.repondre(CHARGE, "1000\n");
  t.attendre(MENU);
}

void verifierFinAuTerminal(const std::string& cas, Terminal& t) {
  const auto r = t.rapport(10);
  if (!r || r->quoi != 'X' || r->n != 0) {
    bilan.echec(cas + " : fin " + (r ? std::string(1, r->quoi) + std::to_string(r->n) : std::string("jamais venue")));
  }
  t.attendre(AU_REVOIR, 1);
}

// Ctrl-Z typed while the program holds the lock: it stops only once the lock is let go, so that
// another session can start and save while it is stopped. `regle` holds the program at that point;
// `jusqueLa` brings it there from its start, `apresFg` takes it to its end once continued.
void ctrlZSousLeVerrou(const std::string& cas, const std::string& regle, const std::function<void(Terminal&)>& jusqueLa,
                       const std::function<void(Terminal&)>& apresFg, const std::string& clientsAttendus) {
  const Cas suivi(cas);
  Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
  Canal canal(d.chemin(), regle);
  Terminal t(bilan, cas + " (au terminal)", demarrage(d.chemin(), canal.environnement()));
  jusqueLa(t);
  if (!canal.annonce(cas)) return;
  t.taper("\x1a");  // Ctrl-Z
  std::optional<Terminal::Rapport> arret;
  if (!arretEnAttente(t, arret)) {
    bilan.echec(cas + (arret ? " : arrêté sous le verrou" : " : Ctrl-Z n'est jamais arrivé"));
  }
  canal.reprendre();
  if (!arret) arret = t.rapport(5);
  if (!arret || arret->quoi != 'T' || arret->n != SIGTSTP) {
    bilan.echec(cas + " : pas arrêté par Ctrl-Z une fois le verrou lâché");
    return;
  }
  // Stopped: the shop goes on without it.
  auto autre = client(d.chemin(), 8, cas + " (autre session)");
  ajouterLigne(*autre, 10, 1);
  passerEnCaisse(*autre);
  verifierFin(bilan, *autre);
  t.premierPlan();
  apresFg(t);
  verifierFinAuTerminal(cas, t);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", clientsAttendus);
  verifierDossier(cas, d.chemin() / "donnee");
}

void ctrlZ() {
  const auto choisirClient = [](Terminal& t) { t.repondre(CHOIX, "2\n"); };
  // Client 7 buys one article 10 and checks out without deduction.
  const auto acheter = [](Terminal& t) {
    clientAuTerminal(t, 7);
    t.taper("3\n");
    t.repondre(REFERENCE, "10\n");
    t.repondre(QUANTITE, "1\n");
    t.repondre(MENU, "9\n");
    t.repondre(DEDUIRE, "0\n");
  };
  const auto rien = [](Terminal&) {};
  // During the start-up load, held in the open of the article file.
  ctrlZSousLeVerrou("Ctrl-Z pendant le chargement", "openat:articles.txt:attendre", choisirClient, acheter,
                    "7 6.00 0\n8 2.00 0\n");
  // During the checkout save, held in the rename of the client file.
  ctrlZSousLeVerrou(
      "Ctrl-Z pendant la sauvegarde", "renameat:client.txt:attendre",
      [&](Terminal& t) {
        choisirClient(t);
        acheter(t);
      },
      rien, "7 6.00 0\n8 2.00 0\n");
  // During the login's read of the password file, once the hidden entry is over.
  ctrlZSousLeVerrou(
      "Ctrl-Z pendant la lecture du mot de passe", "openat:mdp.txt:attendre",
      [](Terminal& t) {
        t.repondre(CHOIX, "1\n");
        t.repondre(MDP_QUESTION, MOT_DE_PASSE + "\n");
      },
      [](Terminal& t) {
        t.attendre("Mot de passe correct, bienvenue patron !");
        t.repondre(MENU, "12\n");
        t.attendre(SAUVEGARDES);
      },
      "7 5.00 0\n8 2.00 0\n");
}

// A terminal paused with Ctrl-S while the checkout save has a message for it: the message waits
// for the terminal, the lock does not, and other sessions load and save meanwhile; Ctrl-Q, and the
// paused session ends too.
void terminalSuspendu() {
  const std::string cas = "terminal suspendu par Ctrl-S";
  const Cas suivi(cas);
  Dossier d(donnees("7 5.00 0\n"));
  Canal canal(d.chemin(), "openat:client.txt:annoncer:3");
  Terminal t(bilan, cas + " (au terminal)", demarrage(d.chemin(), canal.environnement()));
  t.repondre(CHOIX, "2\n");
  clientAuTerminal(t, 7);
  t.taper("3\n");
  t.repondre(REFERENCE, "10\n");
  t.repondre(QUANTITE, "1\n");
  t.repondre(MENU, "9\n");
  t.attendre("Cagnotte totale : 6.00 euros\n");
  t.repondre(DEDUIRE, "1\n");
  t.attendre(MONTANT);
  // Another session spends the kitty first.
  auto b = client(d.chemin(), 7, cas + " (b)");
  ajouterLigne(*b, 10, 1);
  b->envoyer("9\n");
  b->repondre(DEDUIRE, "1\n");
  b->repondre(MONTANT, "6\n");
  verifierFin(bilan, *b);
  t.taper("\x13");  // Ctrl-S
  t.taper("6\n");
  // The deduction's save reads the client file again; its refusal comes next, and the save of the
  // cart's credit after it. A message written under the lock would hold the lock at the paused
  // terminal.
  if (!canal.annonce(cas + " (sauvegarde de la déduction)")) return;
  const std::size_t avant = t.ecran().size();
  auto c = client(d.chemin(), 7, cas + " (c)");
  ajouterLigne(*c, 10, 1);
  passerEnCaisse(*c);
  verifierFin(bilan, *c);
  if (t.rapport(0)) bilan.echec(cas + " : la session suspendue a fini malgré Ctrl-S");
  if (t.ecran().size() != avant)
    bilan.echec(cas + " : écrit malgré Ctrl-S : « " + montrer(t.ecran().substr(avant)) + " »");
  t.taper("\x11");  // Ctrl-Q
  t.attendre(cagnotteUtilisee("1.00"));
  verifierFinAuTerminal(cas, t);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 2.00 0\n");
  verifierDossier(cas, d.chemin() / "donnee");
}

// ---------------------------------------------------------------------------------------------
// On disk.

// A save in place (the client file has a second hard link) killed after its first byte is written
// and before the old tail is cut: at the cut itself, or at a second write of the file (the save
// writing its new rows and the line ends after them apart). The file then reads as its old rows
// or as the new rows then blank lines, never with a row nobody wrote.
void coupureAvantLaTroncature() {
  for (const auto& [ou, regle] : {std::pair{"à la troncature", "ftruncate:client.txt:attendre"},
                                  std::pair{"à sa deuxième écriture", "write:client.txt:attendre:2"}}) {
    const std::string cas = std::string("arrêt d'une écriture en place, ") + ou;
    const Cas suivi(cas);
    const std::string anciens = "1 2.00 0\n2 140.80 0\n3 1.00 0\n4 9.00 1\n";
    const std::string nouveaux = "1 2.00 0\n3 1.00 0\n4 9.00 1\n";
    Dossier d(donnees(anciens));
    if (link((d.chemin() / "donnee/client.txt").c_str(), (d.chemin() / "client-copie.txt").c_str()) != 0) {
      bilan.echec(cas + " : lien impossible");
      continue;
    }
    Canal canal(d.chemin(), regle);
    auto r = responsable(d.chemin(), cas, canal.environnement());
    supprimerClient(*r, 2);
    quitter(*r);
    // A save that writes the file in one go has no second write: it just ends.
    if (canal.annonce(cas, 10, [&] { return r->finie(); })) {
      r->envoyerSignal(SIGKILL);
      r->finir();
    } else {
      verifierFin(bilan, *r);
    }
    const std::string obtenu = lire(d.chemin() / "donnee/client.txt");
    const bool nouveauxPuisFins = obtenu.compare(0, nouveaux.size(), nouveaux) == 0 &&
                                  obtenu.find_first_not_of('\n', nouveaux.size()) == std::string::npos;
    if (obtenu != anciens && !nouveauxPuisFins) {
      bilan.echec(cas + " : client.txt « " + montrer(obtenu) + " », ni l'ancien ni le nouveau suivi de lignes vides");
      continue;
    }
    // The next session loads it whole and saves it again, blank lines gone.
    auto suite = responsable(d.chemin(), cas + " (session suivante)");
    quitter(*suite);
    suite->attendre(SAUVEGARDES);
    verifierFin(bilan, *suite);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", nouveauxPuisFins ? nouveaux : anciens);
    verifierFichier(bilan, cas, d.chemin(), "client-copie.txt", nouveauxPuisFins ? nouveaux : anciens);
  }
}

// Two client sessions wait to save while a script holds the lock; the script moves donnee/ away,
// puts a copy in its place, locks the copy too and lets the old one go. The sessions lock the
// copy in their turn (waiting for the script's change there), and save into it.
void dossierRemplaceSousLeVerrou() {
  const std::string cas = "dossier remplacé sous le verrou";
  const Cas suivi(cas);
  Dossier d(donnees("1 0.00 0\n2 0.00 0\n"));
  const fs::path donnee = d.chemin() / "donnee";
  Canal canal(d.chemin(), "flock:donnee:annoncer");
  auto a = client(d.chemin(), 1, cas + " (1)", canal.environnement());
  auto b = client(d.chemin(), 2, cas + " (2)", canal.environnement());
  ajouterLigne(*a, 10, 1);
  ajouterLigne(*b, 20, 1);
  for (auto* s : {a.get(), b.get()}) {
    s->envoyer("9\n");
    s->attendre(DEDUIRE);
  }
  VerrouDeScript ancien(donnee);
  for (auto* s : {a.get(), b.get()}) s->envoyer("0\n");
  for (auto* s : {a.get(), b.get()}) s->attendre(ROUGE + AVIS_ATTENTE + FIN_ROUGE, 5);
  fs::rename(donnee, d.chemin() / "donnee.ancien");
  fs::copy(d.chemin() / "donnee.ancien", donnee, fs::copy_options::recursive);
  VerrouDeScript nouveau(donnee);
  struct stat st {};
  stat(donnee.c_str(), &st);
  const unsigned long long inodeNouveau = st.st_ino;
  const std::string lu = lire(donnee / "client.txt");
  canal.oublier();
  ancien.lacher();
  // Each session's wait on the copy's lock.
  std::set<pid_t> enAttente;
  while (enAttente.size() < 2) {
    const auto an = canal.annonce("", 5);
    if (!an) {
      bilan.echec(cas + " : " + std::to_string(enAttente.size()) +
                  " session(s) seulement attendent le verrou du nouveau dossier");
      break;
    }
    if (an->inode == inodeNouveau && (an->operation & LOCK_NB) == 0) enAttente.insert(an->pid);
  }
  std::ofstream(donnee / "client.txt", std::ios::binary) << lu << "9 0.00 0\n";
  nouveau.lacher();
  for (auto* s : {a.get(), b.get()}) {
    const int statut = s->finir();
    std::string erreur = s->erreur();
    for (std::size_t i; (i = erreur.find(ROUGE + AVIS_ATTENTE + FIN_ROUGE)) != std::string::npos;) {
      erreur.erase(i, ROUGE.size() + AVIS_ATTENTE.size() + FIN_ROUGE.size());
    }
    if (statut != 0 || !erreur.empty() || !s->sortie().ends_with(AU_REVOIR)) {
      bilan.echec(s->nom() + " : statut " + std::to_string(statut) + ", erreur « " + montrer(s->erreur()) + " »");
    }
  }
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 1.00 0\n2 2.00 0\n9 0.00 0\n");
  verifierFichier(bilan, cas, d.chemin(), "donnee.ancien/client.txt", "1 0.00 0\n2 0.00 0\n");
  verifierDossier(cas, donnee);
  verifierDossier(cas, d.chemin() / "donnee.ancien");
}

// The system refuses the lock (ENOLCK, as a network file system may): the tables load, with a
// warning, and no save writes anything; each file that would have been saved is named.
void verrouRefuse() {
  const std::string avis = std::string("Attention : le système refuse le verrou du dossier donnee (") +
                           std::strerror(ENOLCK) + ") : les tables sont chargées, mais rien ne sera enregistré.";
  const auto nonEnregistre = [](const std::string& fichier) {
    return "Le fichier donnee/" + fichier + " n'a pas été enregistré : le système refuse le verrou du dossier donnee.";
  };
  {
    const std::string cas = "verrou refusé, client";
    const Cas suivi(cas);
    Dossier d(donnees("7 5.00 0\n"));
    Canal canal(d.chemin(), "flock:donnee:refuser");
    auto c = client(d.chemin(), 7, cas, canal.environnement());
    ajouterLigne(*c, 10, 1);
    passerEnCaisse(*c);
    verifierFin(bilan, *c, ROUGE + avis + FIN_ROUGE + ROUGE + nonEnregistre("client.txt") + FIN_ROUGE);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 5.00 0\n");
    verifierDossier(cas, d.chemin() / "donnee");
  }
  {
    const std::string cas = "verrou refusé, responsable";
    const Cas suivi(cas);
    Dossier d(donnees("7 5.00 0\n"));
    Canal canal(d.chemin(), "flock:donnee:refuser");
    auto r = responsable(d.chemin(), cas, canal.environnement());
    ajouterClient(*r, 8);
    ajouterArticle(*r, 30);
    changerMotDePasse(*r, "Caddies", 2);
    r->attendre("\t/!/ Erreur lors du changement de mot de passe. /!/\n");
    r->attendre(MENU);
    quitter(*r);
    verifierFin(bilan, *r,
                avis + "\n" + nonEnregistre("mdp.txt") + "\n" + nonEnregistre("articles.txt") + "\n" +
                    nonEnregistre("client.txt") + "\n");
    if (r->sortie().find("Sauvegarde des") != std::string::npos) bilan.echec(cas + " : une sauvegarde est confirmée");
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 5.00 0\n");
    verifierFichier(bilan, cas, d.chemin(), "donnee/articles.txt", ARTICLES);
    verifierFichier(bilan, cas, d.chemin(), "donnee/mdp.txt", MDP_FICHIER);
    verifierDossier(cas, d.chemin() / "donnee");
  }
}

// A script holds the lock for longer than a second: the session says once that it waits, after
// about a second, and goes on once the script lets go. At the client's save (red) and at the
// manager's login (plain).
void scriptQuiTientLeVerrou() {
  {
    const std::string cas = "script qui tient le verrou, sauvegarde du client";
    const Cas suivi(cas);
    Dossier d(donnees("7 5.00 0\n"));
    auto c = client(d.chemin(), 7, cas);
    client7ALaDeduction(*c);
    VerrouDeScript script(d.chemin() / "donnee");
    const auto debut = horloge::now();
    c->envoyer("0\n");
    if (c->attendre(ROUGE + AVIS_ATTENTE + FIN_ROUGE, 5)) {
      const double apres = std::chrono::duration<double>(horloge::now() - debut).count();
      if (apres < 0.5) bilan.echec(cas + " : attente annoncée au bout de " + std::to_string(apres) + " s");
    }
    // Said once, however long the script holds on.
    if (c->arriveDans(AVIS_ATTENTE, 1.5)) bilan.echec(cas + " : attente annoncée deux fois");
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 5.00 0\n");
    script.lacher();
    verifierFin(bilan, *c, ROUGE + AVIS_ATTENTE + FIN_ROUGE);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n");
  }
  {
    const std::string cas = "script qui tient le verrou, connexion du responsable";
    const Cas suivi(cas);
    Dossier d(donnees("7 5.00 0\n"));
    VerrouDeScript script(d.chemin() / "donnee");
    auto r = session(d.chemin(), cas);
    r->repondre(CHOIX, "1\n");
    r->repondre(MDP_QUESTION, MOT_DE_PASSE + "\n");
    r->attendre(AVIS_ATTENTE + "\n", 5);
    script.lacher();
    r->attendre(MENU);
    quitter(*r);
    verifierFin(bilan, *r, AVIS_ATTENTE + "\n");
  }
}

// Two logins wait at the password prompt while another manager changes the password: the old
// word is refused, the new one lets in.
void motDePasseChangePendantLaConnexion() {
  const std::string cas = "mot de passe changé pendant la connexion";
  const Cas suivi(cas);
  Dossier d(donnees("7 5.00 0\n"));
  auto ancien = session(d.chemin(), cas + " (ancien mot)");
  auto nouveau = session(d.chemin(), cas + " (nouveau mot)");
  for (auto* s : {ancien.get(), nouveau.get()}) {
    s->repondre(CHOIX, "1\n");
    s->attendre(MDP_QUESTION);
  }
  auto r = responsable(d.chemin(), cas + " (changement)");
  changerMotDePasse(*r, "Caddies", 2);
  r->attendre("Mot de passe modifié !\n");
  r->attendre(MENU);
  quitter(*r);
  verifierFin(bilan, *r);
  ancien->envoyer(MOT_DE_PASSE + "\n");
  ancien->attendre("Mot de passe incorrect, Au revoir !");
  if (ancien->finir() != 0) bilan.echec(cas + " : statut du refus");
  nouveau->envoyer("Caddies\n");
  nouveau->attendre("Mot de passe correct, bienvenue patron !");
  nouveau->attendre(MENU);
  quitter(*nouveau);
  verifierFin(bilan, *nouveau);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: robustesse_bords_du_verrou PROGRAMME BIBLIOTHEQUE_DES_APPELS_RETENUS\n";
    return 2;
  }
  programme = fs::absolute(argv[1]).string();
  bibliotheque = fs::absolute(argv[2]).string();
  signal(SIGPIPE, SIG_IGN);
  signauxDeFinParDefaut();
  signauxPendantLesSauvegardes();
  arretsEnvoyesPendantLaSauvegarde();
  if (pseudoTerminalDisponible()) {
    ctrlZ();
    terminalSuspendu();
  } else {
    std::cout << "pas de pseudo-terminal ici : les cas au terminal (Ctrl-Z, Ctrl-S) sont sautés\n";
  }
  coupureAvantLaTroncature();
  dossierRemplaceSousLeVerrou();
  verrouRefuse();
  scriptQuiTientLeVerrou();
  motDePasseChangePendantLaConnexion();
  for (const auto& c : casEnEchec) std::cerr << "cas en échec : " << c << "\n";
  return bilan.fin("bords du verrou");
}
