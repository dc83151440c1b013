// Sessions at the same time on one donnee/: managers and clients at several terminals, each answer
// sent only once the question it answers is on screen. No save may undo another session's saved
// change, the kitty never goes below 0, and donnee/ holds nothing but what was put there.
//
//   robustesse_sessions_simultanees PROGRAMME
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "dialogues.h"
#include "outils.h"
#include "outils/processus.h"

namespace {

using namespace robustesse;
using namespace robustesse::dialogues;

std::string programme;
Bilan bilan;

using outils::PERSONNE;

// One run of the program at its own terminal (see SessionPilotee). Run without privileges, the
// program is the copy in the session's folder: the unprivileged user may not reach the build tree
// (a checkout in a private folder, say).
class Session : public SessionPilotee {
 public:
  Session(const fs::path& dossier, std::string nom, bool sansPrivileges = false,
          std::map<std::string, std::string> environnement = {})
      : SessionPilotee(bilan, demarrage(dossier, sansPrivileges, std::move(environnement)), std::move(nom)) {}

 private:
  static outils::Demarrage demarrage(const fs::path& dossier, bool sansPrivileges,
                                     std::map<std::string, std::string> environnement) {
    outils::Demarrage d;
    const fs::path copie = dossier / "chariot";
    d.commande = {sansPrivileges && fs::exists(copie) ? copie.string() : programme};
    d.dossier = dossier;
    d.sansPrivileges = sansPrivileges;
    d.environnement = std::move(environnement);
    return d;
  }
};

// A client session up to its menu: client `numero`, no budget (or `budget`), ample vehicle.
std::unique_ptr<Session> client(const fs::path& d, std::int32_t numero, const std::string& nom,
                                bool sansPrivileges = false, std::map<std::string, std::string> environnement = {},
                                const std::string& budget = "") {
  auto s = std::make_unique<Session>(d, nom, sansPrivileges, std::move(environnement));
  jusquAuMenuClient(*s, numero, budget);
  return s;
}

// A manager session up to its menu.
std::unique_ptr<Session> responsable(const fs::path& d, const std::string& nom, bool sansPrivileges = false) {
  auto s = std::make_unique<Session>(d, nom, sansPrivileges);
  jusquAuMenuResponsable(*s);
  return s;
}

// donnee/ holds the three files and `autres`, nothing else (no temporary file left).
void verifierDossier(const std::string& cas, const fs::path& d, std::set<std::string> autres = {}) {
  autres.insert({"articles.txt", "client.txt", "mdp.txt"});
  std::set<std::string> noms;
  for (const auto& f : fs::directory_iterator(d / "donnee")) noms.insert(f.path().filename().string());
  for (const auto& n : noms) {
    if (!autres.count(n)) bilan.echec(cas + " : fichier inattendu donnee/" + n);
  }
  for (const auto& n : autres) {
    if (!noms.count(n)) bilan.echec(cas + " : fichier disparu donnee/" + n);
  }
}

// A client shops while a manager adds client 42, suspends client 5 and quits: the client's
// checkout keeps both changes and adds its own kitty credit.
void managerPendantClient() {
  const std::string cas = "responsable pendant un client";
  Dossier d(donnees("1 2.00 0\n5 3.00 0\n"));
  auto c = client(d.chemin(), 1, cas + " (client)");
  ajouterLigne(*c, 10, 1);
  auto r = responsable(d.chemin(), cas + " (responsable)");
  ajouterClient(*r, 42);
  basculerCarte(*r, 5);
  quitter(*r);
  verifierFin(bilan, *r);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 2.00 0\n5 3.00 1\n42 0.00 0\n");
  passerEnCaisse(*c);
  verifierFin(bilan, *c);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 3.00 0\n5 3.00 1\n42 0.00 0\n");
  verifierDossier(cas, d.chemin());
}

// A manager session is open while a client pays 5.00 from his kitty; the manager's save keeps the
// new kitty (it cannot be spent twice) and the manager's own change.
void clientPendantManager() {
  const std::string cas = "client pendant un responsable";
  Dossier d(donnees("1 9.00 0\n5 3.00 0\n"));
  auto r = responsable(d.chemin(), cas + " (responsable)");
  auto c = client(d.chemin(), 1, cas + " (client)");
  ajouterLigne(*c, 10, 1);
  passerEnCaisse(*c, "5");
  verifierFin(bilan, *c);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 5.00 0\n5 3.00 0\n");
  ajouterArticle(*r, 30, 3, 3, 3);
  basculerCarte(*r, 5);
  quitter(*r);
  verifierFin(bilan, *r);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 5.00 0\n5 3.00 1\n");
  verifierFichier(bilan, cas, d.chemin(), "donnee/articles.txt", ARTICLES + "\t 30\t  3.00\t 3.00\t 3.00\n");
  verifierDossier(cas, d.chemin());
}

// Two different clients, then the same client twice: every credit counts.
void deuxClients() {
  const std::string cas = "deux clients";
  Dossier d(donnees("1 0.00 0\n2 0.00 0\n"));
  auto a = client(d.chemin(), 1, cas + " (1)");
  auto b = client(d.chemin(), 2, cas + " (2)");
  auto a2 = client(d.chemin(), 1, cas + " (1 bis)");
  ajouterLigne(*a, 10, 1);
  ajouterLigne(*b, 20, 1);
  ajouterLigne(*a2, 20, 2);
  passerEnCaisse(*b);
  passerEnCaisse(*a);
  verifierFin(bilan, *a);
  verifierFin(bilan, *b);
  passerEnCaisse(*a2);
  verifierFin(bilan, *a2);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 5.00 0\n2 2.00 0\n");
  verifierDossier(cas, d.chemin());
}

// A session of client 7 (kitty 5.00) with a line of 10.00 (+1.00), at checkout's amount prompt,
// having read the kitty as 6.00.
std::unique_ptr<Session> auMontant(const Dossier& d, const std::string& nom) {
  auto s = client(d.chemin(), 7, nom);
  client7AuMontant(*s);
  return s;
}

// Two of them at once.
std::pair<std::unique_ptr<Session>, std::unique_ptr<Session>> deuxAuMontant(const Dossier& d, const std::string& cas) {
  auto a = auMontant(d, cas + " (a)");
  auto b = auMontant(d, cas + " (b)");
  return {std::move(a), std::move(b)};
}

void sansSucces(Session& s) {
  if (s.sortie().find("Montant déduit de la cagnotte avec succès.") != std::string::npos) {
    bilan.echec(s.nom() + " : succès annoncé d'une déduction qui n'est pas faite");
  }
}

// The same kitty spent twice. One checkout after the other: the second sees the kitty the first
// left and cannot take it again. Both at the amount prompt at once: the second deduction meets the
// kitty the first saved and is refused before any success is told; its cart credit still counts.
void doubleDepense() {
  {
    const std::string cas = "double dépense, l'une après l'autre";
    Dossier d(donnees("7 5.00 0\n"));
    auto a = client(d.chemin(), 7, cas + " (a)");
    auto b = client(d.chemin(), 7, cas + " (b)");
    ajouterLigne(*a, 10, 1);
    ajouterLigne(*b, 10, 1);
    passerEnCaisse(*a, "6");
    verifierFin(bilan, *a);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 0.00 0\n");
    b->envoyer("9\n");
    b->attendre("Cagnotte totale : 1.00 euros\n");
    b->repondre(DEDUIRE, "1\n");
    b->repondre(MONTANT, "6\n");
    verifierFin(bilan, *b,
                ROUGE + "ERREUR : Cagnotte insuffisante. Impossible de déduire la cagnotte." + FIN_ROUGE + " ");
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 1.00 0\n");
    verifierDossier(cas, d.chemin());
  }
  {
    const std::string cas = "double dépense, en même temps";
    Dossier d(donnees("7 5.00 0\n"));
    auto [a, b] = deuxAuMontant(d, cas);
    a->envoyer("6\n");
    verifierFin(bilan, *a);
    b->envoyer("6\n");
    verifierFin(bilan, *b, cagnotteUtilisee("1.00"));
    sansSucces(*b);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 1.00 0\n");
    verifierDossier(cas, d.chemin());
  }
  {
    // The deduction that pays the excess over the budget, made twice at once: the second one would
    // take the kitty below 0, so it is refused, and without it that cart is not paid either: none
    // of its kitty operations counts.
    const std::string cas = "double dépense du dépassement du budget";
    Dossier d(donnees("7 10.00 0\n"));
    std::vector<std::unique_ptr<Session>> s;
    for (const char* nom : {" (a)", " (b)"}) {
      s.push_back(client(d.chemin(), 7, cas + nom, false, {}, "20"));
      ajouterLigne(*s.back(), 20, 1);
      ajouterLigne(*s.back(), 10, 1);  // 30.00 due, kitty 13.00: only the kitty can pay the 10.00
    }
    for (auto& c : s) {
      c->envoyer("9\n");
      c->attendre("Vous ne pourrez pas payer, mais vous avez suffisamment dans votre cagnotte pour déduire le prix.\n");
      c->repondre(DEDUIRE, "1\n");
      c->attendre(MONTANT);
    }
    s[0]->envoyer("10\n");
    verifierFin(bilan, *s[0]);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 3.00 0\n");
    s[1]->envoyer("10\n");
    verifierFin(bilan, *s[1], cagnotteUtilisee("6.00"));
    sansSucces(*s[1]);
    if (s[1]->sortie().find("Payement non effectué.\nAu revoir !\n") == std::string::npos) {
      bilan.echec(cas + " (b) : le panier n'est pas dit impayé");
    }
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 3.00 0\n");
    verifierDossier(cas, d.chemin());
  }
  {
    // The same, the second client's screen closed before he types the amount: the refusal finds it
    // gone, and the save of the cart credit still goes to its end.
    const std::string cas = "double dépense, écran fermé pendant la sauvegarde";
    Dossier d(donnees("7 5.00 0\n"));
    auto [a, b] = deuxAuMontant(d, cas);
    a->envoyer("6\n");
    verifierFin(bilan, *a);
    b->fermerSortie();
    b->envoyer("6\n");
    const int statut = b->finir();
    if (statut != 1) bilan.echec(cas + " : statut " + std::to_string(statut));
    const std::string attendu = cagnotteUtilisee("1.00") + "\nSortie standard fermée : arrêt du programme.\n";
    if (b->erreur() != attendu) bilan.echec(cas + " : erreur « " + montrer(b->erreur(), 600) + " »");
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 1.00 0\n");
    verifierDossier(cas, d.chemin());
  }
}

// A client deleted, or his card suspended, while he shops.
void clientSupprimeOuSuspendu() {
  // Deleted: the message (in colour, or without under NO_COLOR), and the file as the manager left it.
  const std::string supprime =
      "ERREUR : Le client 7 n'est plus dans le fichier donnee/client.txt : sa cagnotte n'est pas "
      "enregistrée et le fichier n'est pas réécrit.";
  for (const bool sansCouleurs : {false, true}) {
    const std::string cas = std::string("client supprimé pendant sa session") + (sansCouleurs ? ", sans couleurs" : "");
    Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
    auto c = client(
        d.chemin(), 7, cas + " (client)", false,
        sansCouleurs ? std::map<std::string, std::string>{{"NO_COLOR", "1"}} : std::map<std::string, std::string>{});
    ajouterLigne(*c, 10, 1);
    auto r = responsable(d.chemin(), cas + " (responsable)");
    supprimerClient(*r, 7);
    quitter(*r);
    verifierFin(bilan, *r);
    passerEnCaisse(*c);
    verifierFin(bilan, *c, sansCouleurs ? supprime + "\n" : ROUGE + supprime + FIN_ROUGE);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "8 1.00 0\n");
    verifierDossier(cas, d.chemin());
  }
  {
    // Deleted while the client types the amount: the deduction is refused as for a client not found,
    // and nothing more is said or written.
    const std::string cas = "client supprimé pendant la caisse";
    Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
    auto c = auMontant(d, cas + " (client)");
    auto r = responsable(d.chemin(), cas + " (responsable)");
    supprimerClient(*r, 7);
    quitter(*r);
    verifierFin(bilan, *r);
    c->envoyer("4\n");
    verifierFin(bilan, *c, ROUGE + "ERREUR : Client non trouvé. Impossible de déduire la cagnotte." + FIN_ROUGE + " ");
    sansSucces(*c);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "8 1.00 0\n");
    verifierDossier(cas, d.chemin());
  }
  {
    // Suspended after checkout has read the card: the deduction already made stands.
    const std::string cas = "carte suspendue pendant la caisse";
    Dossier d(donnees("7 5.00 0\n"));
    auto c = auMontant(d, cas + " (client)");
    auto r = responsable(d.chemin(), cas + " (responsable)");
    basculerCarte(*r, 7);
    quitter(*r);
    verifierFin(bilan, *r);
    c->envoyer("4\n");
    verifierFin(bilan, *c);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 2.00 1\n");
    verifierDossier(cas, d.chemin());
  }
  {
    const std::string cas = "carte suspendue pendant la session";
    Dossier d(donnees("7 5.00 0\n"));
    auto c = client(d.chemin(), 7, cas + " (client)");
    ajouterLigne(*c, 10, 1);
    auto r = responsable(d.chemin(), cas + " (responsable)");
    basculerCarte(*r, 7);
    quitter(*r);
    verifierFin(bilan, *r);
    c->envoyer("9\n");
    // The card as it is now: no kitty shown, none to pay with.
    c->attendre(
        "Prix total à payer: 10.00 euros\nVous ne pourrez pas utiliser votre cagnotte car votre carte est "
        "suspendu.\nAu revoir !\n");
    verifierFin(bilan, *c);
    verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 1\n");
    verifierDossier(cas, d.chemin());
  }
}

// Two managers add the same client: the second addition is skipped and named.
void deuxResponsables() {
  const std::string cas = "deux responsables";
  Dossier d(donnees("1 2.00 0\n"));
  auto a = responsable(d.chemin(), cas + " (a)");
  auto b = responsable(d.chemin(), cas + " (b)");
  ajouterClient(*a, 42);
  ajouterClient(*b, 42);
  ajouterClient(*b, 43);
  quitter(*a);
  verifierFin(bilan, *a);
  quitter(*b);
  verifierFin(bilan, *b, "Ajout du client 42 non enregistré : une autre session a ajouté ce client entre-temps.\n");
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "1 2.00 0\n42 0.00 0\n43 0.00 0\n");
  verifierDossier(cas, d.chemin());
}

// 16 clients check out at the same instant: every kitty credit is saved.
void seizeClients() {
  const std::string cas = "16 clients en même temps";
  std::string clients, attendu;
  for (int i = 1; i <= 16; ++i) {
    clients += std::to_string(i) + " 1.00 0\n";
    attendu += std::to_string(i) + " " + std::to_string(1 + i) + ".00 0\n";
  }
  Dossier d(donnees(clients));
  std::vector<std::unique_ptr<Session>> s;
  for (int i = 1; i <= 16; ++i) {
    s.push_back(client(d.chemin(), i, cas + " (" + std::to_string(i) + ")"));
    ajouterLigne(*s.back(), 10, i);
  }
  for (auto& c : s) c->envoyer("9\n0\n");
  for (auto& c : s) verifierFin(bilan, *c);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", attendu);
  verifierDossier(cas, d.chemin());
}

// The client file made unreadable during a session: the save does not write over it.
void fichierAbimePendantLaSession() {
  const std::string cas = "fichier abîmé pendant la session";
  Dossier d(donnees("7 5.00 0\n8 1.00 0\n"));
  auto c = client(d.chemin(), 7, cas);
  ajouterLigne(*c, 10, 1);
  const std::string abime = "7 5.00 0\nhuit 1.00 0\n";
  std::ofstream(d.chemin() / "donnee/client.txt", std::ios::binary) << abime;
  passerEnCaisse(*c);
  verifierFin(bilan, *c,
              ROUGE +
                  "Le fichier donnee/client.txt n'a pas été réécrit : relu pour l'enregistrement, il n'a pas pu "
                  "être lu en entier." +
                  FIN_ROUGE);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", abime);
}

// A script holding the lock of donnee/ makes a session wait for its tables, then it goes on.
void verrouTenuParUnScript() {
  const std::string cas = "verrou tenu par un script";
  Dossier d(donnees("7 5.00 0\n"));
  const int dossier = open((d.chemin() / "donnee").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dossier < 0 || flock(dossier, LOCK_EX) != 0) {
    bilan.echec(cas + " : verrou impossible");
    return;
  }
  Session s(d.chemin(), cas);
  s.repondre(CHOIX, "2\n");
  if (s.arriveDans(NUMERO, 0.5)) bilan.echec(cas + " : les tables ont été lues malgré le verrou");
  close(dossier);
  s.repondre(NUMERO, "7\n");
  s.repondre(BUDGET, "0\n");
  s.repondre(VOLUME, "1\n");
  s.repondre(CHARGE, "1\n");
  passerEnCaisse(s);
  verifierFin(bilan, s);
}

// A file of the user's that looks like a leftover stays; so does a hard link to a data file,
// which keeps seeing the saved contents.
void fichiersDeLUtilisateur() {
  const std::string cas = "fichiers de l'utilisateur";
  Dossier d(donnees("7 5.00 0\n"));
  std::ofstream(d.chemin() / "donnee/.client.txt.backup", std::ios::binary) << "7 1.00 0\n";
  std::ofstream(d.chemin() / "donnee/.client.txt.Ab12Cd", std::ios::binary) << "7 2.00 0\n";
  fs::create_directory(d.chemin() / "sauvegarde");
  if (link((d.chemin() / "donnee/client.txt").c_str(), (d.chemin() / "sauvegarde/client.txt").c_str()) != 0) {
    bilan.echec(cas + " : lien impossible");
  }
  auto c = client(d.chemin(), 7, cas);
  ajouterLigne(*c, 10, 1);
  passerEnCaisse(*c);
  verifierFin(bilan, *c);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n");
  verifierFichier(bilan, cas, d.chemin(), "sauvegarde/client.txt", "7 6.00 0\n");
  verifierFichier(bilan, cas, d.chemin(), "donnee/.client.txt.backup", "7 1.00 0\n");
  verifierDossier(cas, d.chemin(), {".client.txt.backup", ".client.txt.Ab12Cd"});
}

// donnee/ takes no new file but its files may be written: both sessions save in place.
void dossierEnLectureSeule() {
  const std::string cas = "dossier en lecture seule";
  Dossier d(donnees("7 5.00 0\n"));
  if (geteuid() == 0) {
    // The sessions run as an unprivileged user, who owns the files but not the folder.
    chown(d.chemin().c_str(), PERSONNE, PERSONNE);
    for (const auto& f : fs::directory_iterator(d.chemin() / "donnee")) chown(f.path().c_str(), PERSONNE, PERSONNE);
    fs::copy_file(programme, d.chemin() / "chariot");
    fs::permissions(d.chemin() / "chariot", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
  }
  chmod((d.chemin() / "donnee").c_str(), 0555);
  auto c = client(d.chemin(), 7, cas + " (client)", true);
  ajouterLigne(*c, 10, 1);
  passerEnCaisse(*c);
  verifierFin(bilan, *c);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n");
  auto r = responsable(d.chemin(), cas + " (responsable)", true);
  ajouterClient(*r, 8);
  // The password file too.
  r->envoyer("11\n");
  r->repondre("Si oui, entrez 0 et sinon entrez 1\n", "0\n");
  r->repondre("SEULEMENT DES LETTRES\n\t", "Caddies\n");
  r->repondre("Veuillez entrer à nouveau le mot de passe.\n\t", "Caddies\n");
  r->repondre("nouveau décalage\n", "2\n");
  r->attendre("Mot de passe modifié !\n");
  r->attendre(MENU);
  quitter(*r);
  r->attendre("Sauvegarde des articles effectuée.\nSauvegarde des clients effectuée.\n");
  verifierFin(bilan, *r);
  verifierFichier(bilan, cas, d.chemin(), "donnee/client.txt", "7 6.00 0\n8 0.00 0\n");
  verifierFichier(bilan, cas, d.chemin(), "donnee/mdp.txt", "Ecffkgu 2");
  verifierDossier(cas, d.chemin());
  chmod((d.chemin() / "donnee").c_str(), 0755);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_sessions_simultanees PROGRAMME\n";
    return 2;
  }
  programme = fs::absolute(argv[1]).string();
  signal(SIGPIPE, SIG_IGN);
  managerPendantClient();
  clientPendantManager();
  deuxClients();
  doubleDepense();
  clientSupprimeOuSuspendu();
  deuxResponsables();
  seizeClients();
  fichierAbimePendantLaSession();
  verrouTenuParUnScript();
  fichiersDeLUtilisateur();
  dossierEnLectureSeule();
  return bilan.fin("sessions simultanées");
}
