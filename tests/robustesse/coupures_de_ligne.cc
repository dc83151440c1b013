// A manager session at a terminal, ended from outside: its line drops (the pseudo-terminal's master
// closed, with a stand-in shell leading the terminal's session as over ssh, or with the program as
// the leader itself), a SIGHUP, a SIGTERM; at the menu, in the middle of an article's dialogue, at
// the hidden entry of the password change, and while choice 12's save waits for the lock a script
// holds. Each case is then checked by the next session: it takes up what was kept and saves it
// with choice 12, and the tables must hold exactly what choice 12 of the interrupted session would
// have saved. A session with no change, Ctrl-C and Ctrl-D keep nothing.
//
//   robustesse_coupures_de_ligne PROGRAMME
#include <poll.h>
#include <signal.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialogues.h"
#include "outils.h"
#include "outils/processus.h"
#include "terminal.h"

namespace {

using namespace robustesse;
using namespace robustesse::dialogues;

std::string programme;
Bilan bilan;

const std::string MENU_RESP =
    "||\t12 : Quittez.\t\t\t\t\t\t||\n+----------------------------------------------------------------+\n" + MENU;
const std::string GARDE = "Session interrompue : ses changements non enregistrés sont conservés dans donnee/reprise-";
const std::string AVIS_ATTENTE =
    "Le dossier donnee est utilisé par une autre session ou un script : attente de la fin de son enregistrement.";

// The manager's program, to start at a terminal.
outils::Demarrage demarrage(const fs::path& dossier) {
  outils::Demarrage d;
  d.commande = {programme};
  d.dossier = dossier;
  return d;
}

// How the session is ended.
enum class Declencheur {
  RaccrocheAvecShell,
  RaccrocheSansShell,
  Sighup,
  Sigterm,
  SigtermTerminalEnPause,  // the output paused with Ctrl-S: the line that tells cannot wait for it
  SigtermTacheArretee,     // Ctrl-Z, then `kill %1` (SIGTERM, SIGCONT): it ends in the background
  CtrlC,
  CtrlD
};
// Where it stands then.
enum class Endroit { Menu, DialogueArticle, SaisieMasquee, Sauvegarde };

const char* nomDe(Declencheur d) {
  switch (d) {
    case Declencheur::RaccrocheAvecShell:
      return "ligne coupée (shell en tête de session)";
    case Declencheur::RaccrocheSansShell:
      return "ligne coupée (programme en tête de session)";
    case Declencheur::Sighup:
      return "SIGHUP";
    case Declencheur::Sigterm:
      return "SIGTERM";
    case Declencheur::SigtermTerminalEnPause:
      return "SIGTERM au terminal en pause (Ctrl-S)";
    case Declencheur::SigtermTacheArretee:
      return "SIGTERM à la tâche arrêtée par Ctrl-Z (kill %1)";
    case Declencheur::CtrlC:
      return "Ctrl-C";
    case Declencheur::CtrlD:
      return "Ctrl-D";
  }
  return "?";
}

const char* nomDe(Endroit e) {
  switch (e) {
    case Endroit::Menu:
      return "au menu";
    case Endroit::DialogueArticle:
      return "au milieu de l'ajout d'un article";
    case Endroit::SaisieMasquee:
      return "à la saisie masquée du mot de passe";
    case Endroit::Sauvegarde:
      return "pendant la sauvegarde du choix 12";
  }
  return "?";
}

struct Cas {
  Declencheur declencheur;
  Endroit endroit;
  bool changements = true;  // the session has finished changes when it is ended
};

// The finished changes of every case: a client added, an article modified.
const std::string CHANGEMENTS_AU_TERMINAL[] = {"8\n", "9\n", "7\n", "102\n", "4\n", "4.5\n", "0.1\n"};

std::map<std::string, std::string> donneesDeDepart() {
  return {{"donnee/articles.txt", "\t 101\t  9.00\t 9.50\t 3.20\n\t 102\t  5.00\t 6.00\t 7.49\n"},
          {"donnee/client.txt", "1 12.40 0\n3 57.25 1\n"},
          {"donnee/mdp.txt", MDP_FICHIER}};
}

// The recovery files in donnee/.
std::vector<std::string> reprises(const fs::path& d) {
  std::vector<std::string> noms;
  for (const auto& [nom, texte] : contenuDonnees(d)) {
    if (nom.rfind("donnee/reprise-", 0) == 0) noms.push_back(nom);
  }
  return noms;
}

// What choice 12 of a whole session with the same changes saves.
std::map<std::string, std::string> reference() {
  Dossier d(donneesDeDepart());
  std::string entree = "1\n" + MOT_DE_PASSE + "\n";
  for (const std::string& r : CHANGEMENTS_AU_TERMINAL) entree += r;
  entree += "12\n";
  const Fin f = lancer(programme, d.chemin(), entree, 10);
  if (f.statut != 0) bilan.echec("session de référence : statut " + std::to_string(f.statut));
  return contenuDonnees(d.chemin());
}

void jouer(const Cas& c, const std::map<std::string, std::string>& attendu) {
  const std::string nom =
      std::string(nomDe(c.declencheur)) + ", " + nomDe(c.endroit) + (c.changements ? "" : ", sans changement");
  const int echecsAvant = bilan.echecs();
  Dossier d(donneesDeDepart());
  // The stand-in shell leads the terminal's session, as sshd then bash do, but where the program
  // leads it itself (and gets the hang-up's SIGHUP).
  const auto tete = c.declencheur == Declencheur::RaccrocheSansShell ? TeteDeSession::Programme : TeteDeSession::Shell;
  Terminal t(bilan, nom, demarrage(d.chemin()), tete);
  t.repondre(CHOIX, "1\n");
  t.repondre(MDP_QUESTION, MOT_DE_PASSE + "\n");
  if (c.changements) {
    // Each answer once its question is on screen: the menu, then the dialogue's prompts.
    const std::string questions[] = {MENU,
                                     "nouveau client\n",
                                     MENU,
                                     "modifier ?\n",
                                     "poids à entrer ?\n",
                                     "volume à entrer ?\n",
                                     "prix à entrer ?\n"};
    for (std::size_t i = 0; i < std::size(questions); ++i) t.repondre(questions[i], CHANGEMENTS_AU_TERMINAL[i]);
  }
  t.attendre(MENU_RESP);
  std::optional<VerrouDeScript> script;
  switch (c.endroit) {
    case Endroit::Menu:
      break;
    case Endroit::DialogueArticle:
      t.taper("5\n");
      t.repondre("nouveau produit\n", "30\n");
      t.repondre("poids du nouveau produit\n", "3\n");
      t.attendre("volume du nouveau produit\n");
      break;
    case Endroit::SaisieMasquee:
      t.taper("11\n");
      t.repondre("sinon entrez 1\n", "0\n");
      t.attendre("SEULEMENT DES LETTRES\n\t");
      // The prompt is out before the echo goes off: wait until it is (10 s at most, as the
      // other waits of the driver, for a slow machine).
      for (int i = 0; i < 5000 && t.echo(); ++i) {
        pollfd rien{-1, 0, 0};
        poll(&rien, 1, 2);
      }
      if (t.echo()) bilan.echec(nom + " : la saisie n'est pas masquée");
      break;
    case Endroit::Sauvegarde:
      script.emplace(d.chemin() / "donnee");
      t.taper("12\n");
      t.attendre(AVIS_ATTENTE);
      break;
  }
  switch (c.declencheur) {
    case Declencheur::RaccrocheAvecShell:
    case Declencheur::RaccrocheSansShell:
      t.raccrocher();
      break;
    case Declencheur::Sighup:
      t.envoyerSignal(SIGHUP);
      break;
    case Declencheur::Sigterm:
      t.envoyerSignal(SIGTERM);
      break;
    case Declencheur::SigtermTerminalEnPause:
      t.taper("\x13");
      t.envoyerSignal(SIGTERM);
      break;
    case Declencheur::SigtermTacheArretee:
      t.taper("\x1a");
      if (const auto arret = t.rapport(10); !arret || arret->quoi != 'T') {
        bilan.echec(nom + " : Ctrl-Z n'a pas arrêté la tâche");
      }
      t.tuerTache(SIGTERM);
      break;
    case Declencheur::CtrlC:
      t.taper("\x03");
      break;
    case Declencheur::CtrlD:
      t.taper("\x04");
      break;
  }
  if (script) script->lacher();
  const auto f = t.fin();
  if (!f) {
    bilan.echec(nom + " : la session ne finit pas");
    return;
  }

  // It ends as its trigger would: the signal's default action, status 1 for a hung-up terminal or
  // the end of input. The program leading its session gets the hang-up's SIGHUP too.
  const bool parSignal = f->statut == -1;
  bool finAttendue = false;
  switch (c.declencheur) {
    case Declencheur::RaccrocheAvecShell:
    case Declencheur::CtrlD:
      finAttendue = f->statut == 1;
      break;
    case Declencheur::RaccrocheSansShell:
      finAttendue = f->statut == 1 || (parSignal && f->signal == SIGHUP);
      break;
    case Declencheur::Sighup:
      finAttendue = parSignal && f->signal == SIGHUP;
      break;
    case Declencheur::Sigterm:
    case Declencheur::SigtermTerminalEnPause:
    case Declencheur::SigtermTacheArretee:
      finAttendue = parSignal && f->signal == SIGTERM;
      break;
    case Declencheur::CtrlC:
      finAttendue = parSignal && f->signal == SIGINT;
      break;
  }
  if (!finAttendue) {
    bilan.echec(nom + " : fin par le statut " + std::to_string(f->statut) + ", le signal " + std::to_string(f->signal));
  }

  // What is kept: the finished changes of a session ended from outside, unless its save made them.
  const bool garde = c.changements && c.endroit != Endroit::Sauvegarde && c.declencheur != Declencheur::CtrlC &&
                     c.declencheur != Declencheur::CtrlD;
  const auto fichiers = reprises(d.chemin());
  if (fichiers.size() != (garde ? 1U : 0U)) {
    bilan.echec(nom + " : " + std::to_string(fichiers.size()) + " fichier(s) de reprise");
  }
  const auto depart = donneesDeDepart();
  for (const auto& [chemin, texte] : contenuDonnees(d.chemin())) {
    if (chemin.rfind("donnee/reprise-", 0) == 0) continue;
    const bool sauve = c.changements && c.endroit == Endroit::Sauvegarde;
    const std::string& voulu = sauve ? attendu.at(chemin) : depart.at(chemin);
    if (texte != voulu) bilan.echec(nom + " : " + chemin + " « " + montrer(texte) + " »");
  }
  // On a live terminal, the line that tells where the work went.
  const bool terminalVivant = c.declencheur == Declencheur::Sigterm || c.declencheur == Declencheur::Sighup;
  if (garde && terminalVivant && !contient(t.ecran(), GARDE)) {
    bilan.echec(nom + " : pas de ligne sur le travail gardé, écran « " + montrer(t.ecran()) + " »");
  }
  if (c.endroit == Endroit::SaisieMasquee && terminalVivant && !t.echo()) {
    bilan.echec(nom + " : le terminal n'a pas retrouvé son écho");
  }
  if (contient(t.ecran(), AU_REVOIR)) bilan.echec(nom + " : « Au revoir ! » affiché");

  // The next session takes up what was kept and saves it: the tables are then what choice 12 of
  // the interrupted session would have saved (or, nothing kept, as they were).
  const std::string suite = "1\n" + MOT_DE_PASSE + "\n" + (garde ? "0\n" : "") + "12\n";
  const Fin g = lancer(programme, d.chemin(), suite, 10, true);
  if (g.statut != 0) bilan.echec(nom + " : la session suivante finit avec le statut " + std::to_string(g.statut));
  if (garde != contient(g.sortie, "Voulez-vous les reprendre ?")) bilan.echec(nom + " : offre de la session suivante");
  const bool change = garde || (c.changements && c.endroit == Endroit::Sauvegarde);
  if (contenuDonnees(d.chemin()) != (change ? attendu : depart)) {
    bilan.echec(nom + " : après la session suivante, donnee/ n'est pas ce que le choix 12 aurait enregistré");
  }
  if (bilan.echecs() == echecsAvant) std::cout << "ok : " << nom << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: robustesse_coupures_de_ligne PROGRAMME\n";
    return 2;
  }
  programme = fs::absolute(argv[1]).string();
  signauxDeFinParDefaut();
  if (!pseudoTerminalDisponible()) {
    std::cout << "pas de pseudo-terminal ici : rien à essayer\n";
    return 0;
  }
  const auto attendu = reference();
  std::vector<Cas> cas;
  for (Declencheur d :
       {Declencheur::RaccrocheAvecShell, Declencheur::RaccrocheSansShell, Declencheur::Sighup, Declencheur::Sigterm}) {
    for (Endroit e : {Endroit::Menu, Endroit::DialogueArticle, Endroit::SaisieMasquee, Endroit::Sauvegarde}) {
      cas.push_back({d, e});
    }
    cas.push_back({d, Endroit::Menu, false});
  }
  for (Declencheur d : {Declencheur::SigtermTerminalEnPause, Declencheur::SigtermTacheArretee, Declencheur::CtrlC,
                        Declencheur::CtrlD}) {
    cas.push_back({d, Endroit::Menu});
  }
  for (const Cas& c : cas) jouer(c, attendu);
  return bilan.fin("sessions du responsable finies de l'extérieur");
}
