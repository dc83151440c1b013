// Shared by the robustness drivers: runs the program in a directory of its own on a given standard
// input, with a time limit, and looks at its data files afterwards.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "outils/processus.h"

namespace robustesse {

namespace fs = std::filesystem;

// How one run of the program ended.
struct Fin {
  int statut = -1;      // exit status, or -1 when a signal ended it
  int signal = 0;       // the signal that ended it, or 0
  bool tue = false;     // killed by the driver (time limit or planned kill)
  double secondes = 0;  // wall-clock time from start to end
  long rssMaxKo = 0;    // peak resident memory of the program, in kB
  std::string sortie;   // standard output, when kept
  std::string erreur;   // standard error
};

// A fresh directory under /tmp holding donnee/ with the given files; removed by its destructor.
class Dossier {
 public:
  explicit Dossier(const std::map<std::string, std::string>& fichiers = {});
  ~Dossier();
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  const fs::path& chemin() const { return chemin_; }
  // Puts `fichiers` in donnee/ again, as at the start, and removes everything else there.
  void remettre(const std::map<std::string, std::string>& fichiers);

 private:
  fs::path chemin_;
};

// From now on, `lancer` starts the program through the measuring helper `aide` (robustesse_mesure),
// so that `rssMaxKo` is the program's own peak memory and not the driver's.
void mesurerAvec(const std::string& aide);

// Runs `programme` in `dossier` with `entree` as standard input (a file, so it ends where the text
// ends). The program is killed after `limite` seconds; with `tuerApres` it is killed with SIGKILL
// that many microseconds after its start. Standard output is dropped unless `garderSortie`. With
// `limiteFichiers`, no file can grow beyond that many bytes: a save then fails as on a full disk.
Fin lancer(const std::string& programme, const fs::path& dossier, const std::string& entree, double limite,
           bool garderSortie = false, std::optional<long> tuerApres = std::nullopt,
           std::optional<long> limiteFichiers = std::nullopt);

// A standard input made as it is read, never held whole: `debut`, then `octets` bytes repeating
// `motif` (not empty when `octets` is not 0), then `fin`.
struct Flux {
  std::string debut;
  std::string motif;
  std::uint64_t octets = 0;
  std::string fin;
};

// As `lancer`, on a standard input streamed through a pipe; the program is killed after `limite`
// seconds. Only the start and the end of a long output are kept. With `limiteDonnees`, the program
// can take no more than that many bytes of memory for its data: past it, allocations fail.
Fin lancerFlux(const std::string& programme, const fs::path& dossier, const Flux& flux, double limite,
               bool garderSortie = false, std::optional<long> limiteDonnees = std::nullopt);

// Every entry of donnee/: regular files with their contents, anything else as "<dossier>" etc.
std::map<std::string, std::string> contenuDonnees(const fs::path& dossier);

// Reads a whole file.
std::string lire(const fs::path& chemin);

// Data files of a full shop: 100 articles, 100 clients (client 7 is row 0, active, kitty 4.50),
// and the password "panier2026" shifted by 3.
std::string articlesPleins();
std::string clientsPleins();
inline const char* const MDP = "sdqlhu2026 3";
// The whole donnee/ of a full shop: both full tables and that password.
std::map<std::string, std::string> donneesPleines();

// The small shop of the runs on hostile answers, and the answers that take each interface to its
// menu and out of it.
namespace petiteBoutique {
inline const std::map<std::string, std::string> DONNEES = {
    {"donnee/articles.txt", "\t 101\t  9.00\t 9.50\t 3.20\n"},
    {"donnee/client.txt", "7 4.50 0\n1 12.40 0\n"},
    {"donnee/mdp.txt", MDP},
};
// Client 7 sets up without a budget; the session then quits answering 0 to the deduction.
inline const std::string CLIENT = "2\n7\n0\n1\n1\n";
inline const std::string QUITTER_CLIENT = "9\n0\n";
inline const std::string RESP = "1\npanier2026\n";
// The data files a run must leave as they were.
inline const std::vector<std::string> TOUS = {"donnee/articles.txt", "donnee/client.txt", "donnee/mdp.txt"};
inline const std::vector<std::string> SAUF_CLIENTS = {"donnee/articles.txt", "donnee/mdp.txt"};
inline const std::vector<std::string> MDP_SEUL = {"donnee/mdp.txt"};
}  // namespace petiteBoutique

// The signals a driver sends or types take their usual effect in the program, even when the driver
// was started with them ignored (under nohup, or as a background job of a shell without job
// control, which ignores SIGINT and SIGQUIT): an ignored signal stays ignored across the exec.
void signauxDeFinParDefaut();

// Counts failures and prints them; the driver's exit status.
class Bilan {
 public:
  void echec(const std::string& quoi);
  bool ok() const { return echecs_ == 0; }
  int echecs() const { return echecs_; }
  int fin(const std::string& resume) const;

 private:
  int echecs_ = 0;
};

// One run of the program at its own terminal: standard input a pipe written answer by answer,
// standard output and error read as they come, also merged in the order they arrive. Every
// answer is sent once the question it answers is on screen; what does not come in time counts as a
// failure in `bilan`.
class SessionPilotee {
 public:
  // Starts `d` (its standard input, output and error are set here).
  SessionPilotee(Bilan& bilan, outils::Demarrage d, std::string nom);
  ~SessionPilotee();
  SessionPilotee(const SessionPilotee&) = delete;
  SessionPilotee& operator=(const SessionPilotee&) = delete;

  // Waits until `texte` has arrived (on either stream) after what was awaited before; false after
  // `limite` seconds, or when the program ended without writing it, and at once after such a
  // failure (counted once).
  bool attendre(const std::string& texte, double limite = 10);
  // Whether `texte` arrives within `delai` seconds (without counting as a failure when not).
  bool arriveDans(const std::string& texte, double delai);
  void envoyer(const std::string& texte);
  // Answers `reponse` once `question` is on screen.
  void repondre(const std::string& question, const std::string& reponse);
  // Whether the program has ended, without waiting.
  bool finie();
  // Waits for the end of the run; its exit status, or -1 when a signal ended it (signalDeFin()).
  int finir(double limite = 10);
  // The screen goes away: the reader of standard output quits.
  void fermerSortie();
  // Sends `signal` to the program.
  void envoyerSignal(int signal);
  pid_t pid() const { return pid_; }
  int signalDeFin() const { return signal_; }
  const std::string& sortie() const { return sortie_; }
  const std::string& erreur() const { return erreur_; }
  const std::string& nom() const { return nom_; }

 private:
  void lireUnPeu(int ms);

  Bilan& bilan_;
  std::string nom_;
  pid_t pid_ = -1;
  int entree_ = -1, sortieFd_ = -1, erreurFd_ = -1;
  bool fini_ = false, fermeSortie_ = false, fermeErreur_ = false, perdue_ = false;
  int signal_ = 0;
  int statut_ = 0;  // as waitpid gave it
  std::string sortie_, erreur_, fusion_;
  std::size_t vu_ = 0;
};

// The lock a shop's script takes with `flock donnee …`: flock(LOCK_EX) on a descriptor of the folder,
// held until lacher() or the end of the scope.
class VerrouDeScript {
 public:
  explicit VerrouDeScript(const fs::path& dossier);
  ~VerrouDeScript() { lacher(); }
  VerrouDeScript(const VerrouDeScript&) = delete;
  VerrouDeScript& operator=(const VerrouDeScript&) = delete;
  void lacher();

 private:
  int fd_;
};

// A literal with its NUL bytes.
template <std::size_t N>
std::string octets(const char (&t)[N]) {
  return std::string(t, N - 1);
}

// Whether `m` is somewhere in `t`.
inline bool contient(const std::string& t, const std::string& m) { return t.find(m) != std::string::npos; }

// Shows a text with its control bytes escaped, cut to `max` bytes.
std::string montrer(const std::string& t, std::size_t max = 300);

}  // namespace robustesse
