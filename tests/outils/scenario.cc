// Runs one end-to-end scenario: the program in a fresh directory, on given data files and standard
// input; then compares standard output, standard error, both merged into one pipe, the exit status
// and the data files afterwards, byte for byte.
//
//   scenario PROGRAM FILE.scenario
//
// The scenario file, line by line ('#' lines and blank lines are ignored). Texts are written as
// C string literals ("\t 12\n", "\033[31m"); several literals on one line are joined.
//   fichier PATH        the lines up to `fin` are the file's contents before the run
//   dossier PATH        a directory made before the run
//   sans_donnee         do not make the directory donnee/ (made by default)
//   entree              the lines up to `fin` are standard input (empty by default)
//   envoyer "..."       in place of `entree`: this piece of standard input is sent only once all
//                       the output listed before it has arrived, as a person answers what is on
//                       screen (a prompt still held in a buffer makes the run time out)
//   out "..." / err "..."  what the program writes on standard output / standard error, in order
//   bloc NAME           the out/err lines of blocs/NAME.bloc beside the scenarios folder
//   bloc NAME "..."     the same, the text given standing for `argument` in the bloc's lines
//                       `out argument` and `err argument` (one varying line inside a shared piece)
//   env NAME "..."      the program runs with the environment variable NAME set to this text;
//                       NO_COLOR, which changes what the program prints, is unset unless given
//   mode PATH OCTAL     the file's permission bits before the run (chmod), 0000 say
//   sans_privileges     the program runs as nobody when the tests run as root (for whom
//                       permissions mean nothing); every folder and file made is then open to it
//   statut N            the exit status (0 by default)
//   panne APPEL NOM ERREUR  the run's calls APPEL (ouvrir: the open; lire: every read of what that
//                       open gave) on the data file NOM of donnee/ fail with the system error
//                       ERREUR (EACCES, EIO, ...): the program's code then runs in a child of the
//                       runner, on a disk seam that fails those calls, instead of PROGRAM
//   apres PATH          the lines up to `fin` are the file's contents after the run
//   absent PATH         the file must not exist after the run
// Every file of donnee/ not named by `apres` or `absent` must be as it was before, and no other
// file may appear there.
//
// Among the lines up to `fin`, a line
//   lignes FROM TO "..."  stands for its text once for each whole number n from FROM to TO, in
//                         order, with every %d replaced by n (%% for a percent sign);
// so that a table of 100 rows is one line, and the rows that differ stand written out around it:
//   fichier donnee/client.txt
//   lignes 1 6 "%d 0.50 0\n"
//   "7 4.50 0\n"
//   lignes 8 100 "%d 0.50 0\n"
//   fin
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core_logic/commun/console.h"
#include "app/core_logic/commun/couleurs.h"
#include "app/core_logic/commun/disque.h"
#include "main/programme.h"
#include "outils/processus.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
  std::map<std::string, std::string> fichiers;  // path -> contents before
  std::vector<std::string> dossiers;
  bool donnee = true;
  std::string entree;
  std::map<std::string, std::string> environnement;  // variables set for the program
  std::map<std::string, fs::perms> modes;            // path -> permission bits before
  bool sansPrivileges = false;
  std::vector<std::pair<std::size_t, std::string>> envois;  // merged output awaited, then bytes sent
  std::string sortie, erreur, fusion;
  int statut = 0;
  std::map<std::string, std::optional<std::string>> apres;  // path -> contents after, or absent
  struct Panne {
    std::string appel, nom;
    int erreur = 0;
  };
  std::optional<Panne> panne;
};

[[noreturn]] void echec(const std::string& quoi) {
  std::cerr << "scenario: " << quoi << "\n";
  std::exit(2);
}

// Reads the C string literals of `ligne` from position `i`, joined.
std::string litteraux(const std::string& ligne, std::size_t i, const std::string& ou) {
  std::string r;
  while (i < ligne.size()) {
    char c = ligne[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c != '"') echec(ou + ": text expected as a quoted literal: " + ligne);
    ++i;
    for (;;) {
      if (i >= ligne.size()) echec(ou + ": unterminated literal: " + ligne);
      c = ligne[i++];
      if (c == '"') break;
      if (c != '\\') {
        r.push_back(c);
        continue;
      }
      if (i >= ligne.size()) echec(ou + ": bad escape: " + ligne);
      c = ligne[i++];
      switch (c) {
        case 'n':
          r.push_back('\n');
          break;
        case 't':
          r.push_back('\t');
          break;
        case 'r':
          r.push_back('\r');
          break;
        case '\\':
          r.push_back('\\');
          break;
        case '"':
          r.push_back('"');
          break;
        case 'x': {
          int v = 0, n = 0;
          while (n < 2 && i < ligne.size() && std::isxdigit(static_cast<unsigned char>(ligne[i]))) {
            v = v * 16 + std::stoi(std::string(1, ligne[i++]), nullptr, 16);
            ++n;
          }
          r.push_back(static_cast<char>(v));
          break;
        }
        default:
          if (c >= '0' && c <= '7') {
            int v = c - '0', n = 1;
            while (n < 3 && i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '7') v = v * 8 + (ligne[i++] - '0'), ++n;
            r.push_back(static_cast<char>(v));
          } else {
            echec(ou + ": unknown escape \\" + std::string(1, c));
          }
      }
    }
  }
  return r;
}

void lire(const fs::path& chemin, Scenario& s, int profondeur, const std::optional<std::string>& argument);

// The text of a `lignes FROM TO "..."` line, `i` just after the word: the literal once per number
// from FROM to TO, each %d replaced by the number.
std::string lignesGenerees(const std::string& ligne, std::size_t i, const std::string& ou) {
  const char* debut = ligne.c_str() + i;
  char* fin = nullptr;
  const long de = std::strtol(debut, &fin, 10);
  const bool deLu = fin != debut;
  debut = fin;
  const long a = std::strtol(debut, &fin, 10);
  if (!deLu || fin == debut || de > a) echec(ou + ": 'lignes FROM TO \"...\"' with FROM <= TO expected: " + ligne);
  const std::string modele = litteraux(ligne, static_cast<std::size_t>(fin - ligne.c_str()), ou);
  std::string r;
  for (long n = de; n <= a; ++n) {
    for (std::size_t k = 0; k < modele.size(); ++k) {
      if (modele[k] != '%') {
        r.push_back(modele[k]);
        continue;
      }
      const char suivant = k + 1 < modele.size() ? modele[k + 1] : '\0';
      if (suivant == 'd')
        r += std::to_string(n);
      else if (suivant == '%')
        r.push_back('%');
      else
        echec(ou + ": only %d and %% may follow a % in 'lignes': " + ligne);
      ++k;
    }
  }
  return r;
}

// Reads literal lines, and `lignes` lines, up to `fin`.
std::string blocTexte(std::istream& in, const std::string& ou, int& numero) {
  std::string r, ligne;
  while (std::getline(in, ligne)) {
    ++numero;
    std::size_t i = ligne.find_first_not_of(" \t");
    if (i == std::string::npos) continue;
    if (ligne.compare(i, 3, "fin") == 0 && ligne.find_first_not_of(" \t", i + 3) == std::string::npos) return r;
    if (ligne[i] == '#') continue;
    const std::string ici = ou + ":" + std::to_string(numero);
    if (ligne.compare(i, 6, "lignes") == 0 && i + 6 < ligne.size() && (ligne[i + 6] == ' ' || ligne[i + 6] == '\t')) {
      r += lignesGenerees(ligne, i + 6, ici);
    } else {
      r += litteraux(ligne, i, ici);
    }
  }
  echec(ou + ": missing 'fin'");
}

void lire(const fs::path& chemin, Scenario& s, int profondeur, const std::optional<std::string>& argument) {
  if (profondeur > 8) echec("blocs nested too deep");
  std::ifstream in(chemin, std::ios::binary);
  if (!in) echec("cannot read " + chemin.string());
  std::string ligne;
  int numero = 0;
  const std::string nom = chemin.filename().string();
  while (std::getline(in, ligne)) {
    ++numero;
    std::string ou = nom + ":" + std::to_string(numero);
    std::size_t i = ligne.find_first_not_of(" \t");
    if (i == std::string::npos || ligne[i] == '#') continue;
    std::size_t j = ligne.find_first_of(" \t", i);
    std::string mot = ligne.substr(i, j == std::string::npos ? std::string::npos : j - i);
    std::string reste = j == std::string::npos ? ""
                                               : ligne.substr(ligne.find_first_not_of(" \t", j) == std::string::npos
                                                                  ? ligne.size()
                                                                  : ligne.find_first_not_of(" \t", j));
    while (!reste.empty() && (reste.back() == ' ' || reste.back() == '\t' || reste.back() == '\r')) reste.pop_back();
    if (mot == "out" || mot == "err") {
      std::string t;
      if (reste == "argument") {
        if (!argument) echec(ou + ": 'argument' in a bloc given no text");
        t = *argument;
      } else {
        t = litteraux(ligne, j, ou);
      }
      (mot == "out" ? s.sortie : s.erreur) += t;
      s.fusion += t;
    } else if (mot == "bloc") {
      // Scenarios stand one folder below tests/scenarios/, beside blocs/.
      fs::path blocs =
          chemin.parent_path().filename() == "blocs" ? chemin.parent_path() : chemin.parent_path() / ".." / "blocs";
      const std::size_t k = reste.find_first_of(" \t");
      std::optional<std::string> texte;
      if (k != std::string::npos) texte = litteraux(reste, k, ou);
      lire(blocs / (reste.substr(0, k) + ".bloc"), s, profondeur + 1, texte);
    } else if (mot == "fichier") {
      s.fichiers[reste] = blocTexte(in, nom, numero);
    } else if (mot == "dossier") {
      s.dossiers.push_back(reste);
    } else if (mot == "panne") {
      std::istringstream champs(reste);
      Scenario::Panne p;
      std::string erreur;
      champs >> p.appel >> p.nom >> erreur;
      static const std::map<std::string, int> erreurs = {
          {"EACCES", EACCES}, {"EIO", EIO}, {"EPERM", EPERM}, {"ENOMEM", ENOMEM}, {"EISDIR", EISDIR}};
      if ((p.appel != "ouvrir" && p.appel != "lire") || p.nom.empty() || !erreurs.contains(erreur)) {
        echec(ou + ": panne ouvrir|lire NAME EACCES|EIO|EPERM|ENOMEM|EISDIR expected: " + ligne);
      }
      p.erreur = erreurs.at(erreur);
      s.panne = p;
    } else if (mot == "sans_donnee") {
      s.donnee = false;
    } else if (mot == "envoyer") {
      std::string t = litteraux(ligne, j, ou);
      s.envois.emplace_back(s.fusion.size(), t);
      s.entree += t;
    } else if (mot == "entree") {
      s.entree = blocTexte(in, nom, numero);
    } else if (mot == "env") {
      std::size_t k = reste.find_first_of(" \t");
      if (k == std::string::npos || k == 0) echec(ou + ": env NAME \"value\" expected");
      s.environnement[reste.substr(0, k)] = litteraux(reste, k, ou);
    } else if (mot == "mode") {
      const std::size_t k = reste.find_first_of(" \t");
      if (k == std::string::npos || k == 0) echec(ou + ": mode PATH OCTAL expected");
      s.modes[reste.substr(0, k)] = static_cast<fs::perms>(std::stoi(reste.substr(k + 1), nullptr, 8));
    } else if (mot == "sans_privileges") {
      s.sansPrivileges = true;
    } else if (mot == "statut") {
      s.statut = std::stoi(reste);
    } else if (mot == "apres") {
      s.apres[reste] = blocTexte(in, nom, numero);
    } else if (mot == "absent") {
      s.apres[reste] = std::nullopt;
    } else {
      echec(ou + ": unknown word '" + mot + "'");
    }
  }
}

std::string echapper(const std::string& t) {
  std::string r;
  for (char sc : t) {
    unsigned char c = static_cast<unsigned char>(sc);
    if (c == '\n')
      r += "\\n\n";
    else if (c == '\t')
      r += "\\t";
    else if (c == '\\')
      r += "\\\\";
    else if (c < 32 || c == 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\%03o", c);
      r += b;
    } else
      r.push_back(static_cast<char>(c));
  }
  return r;
}

// Shows where two texts part, with some context.
bool comparer(const std::string& quoi, const std::string& attendu, const std::string& obtenu) {
  if (attendu == obtenu) return true;
  std::size_t k = 0;
  while (k < attendu.size() && k < obtenu.size() && attendu[k] == obtenu[k]) ++k;
  std::size_t debut = k > 300 ? k - 300 : 0;
  while (debut > 0 && attendu[debut - 1] != '\n') --debut;
  std::cerr << "=== " << quoi << " differs at byte " << k << " (expected " << attendu.size() << " bytes, got "
            << obtenu.size() << ")\n--- common part before it (end):\n"
            << echapper(attendu.substr(debut, k - debut)) << "\n--- expected from there:\n"
            << echapper(attendu.substr(k, 400)) << "\n--- got from there:\n"
            << echapper(obtenu.substr(k, 400)) << "\n";
  return false;
}

// The real disk, but for the calls of the scenario's `panne`.
class DisqueEnPanne final : public chariot::Disque {
 public:
  explicit DisqueEnPanne(const Scenario::Panne& p) : panne_(p) {}

 protected:
  int appelOuvrir(int dossier, const char* nom, int drapeaux) override {
    const bool vise = nom == panne_.nom;
    if (vise && panne_.appel == "ouvrir") {
      errno = panne_.erreur;
      return -1;
    }
    const int fd = Disque::appelOuvrir(dossier, nom, drapeaux);
    if (vise && fd >= 0) fd_ = fd;
    return fd;
  }
  ssize_t appelLire(int fd, void* tampon, size_t n) override {
    if (fd == fd_ && panne_.appel == "lire") {
      errno = panne_.erreur;
      return -1;
    }
    return Disque::appelLire(fd, tampon, n);
  }
  int appelFermer(int fd) override {
    if (fd == fd_) fd_ = -1;
    return Disque::appelFermer(fd);
  }

 private:
  const Scenario::Panne& panne_;
  int fd_ = -1;  // the last open of the file named, until it is closed
};

struct Resultat {
  std::string sortie, erreur;
  int statut = -1;
  bool delai = false;
};

// Starts the program in `dossier` with the scenario's environment on the pipes given: standard
// input from `in`, standard output to `out`, standard error to `err` (to `out` as well when `err`
// is null). Returns its pid.
pid_t lancer(const std::string& programme, const fs::path& dossier, const Scenario& s, int in[2], int out[2],
             int err[2]) {
  outils::Demarrage d;
  d.commande = {programme};
  if (s.panne) {
    // As the program's entry point starts a run, on the failing disk.
    d.aLaPlace = [&s] {
      ::signal(SIGPIPE, SIG_IGN);
      DisqueEnPanne disque(*s.panne);
      chariot::Console c(0, 1, 2, chariot::couleursRefusees(std::getenv("NO_COLOR")));
      return chariot::statutDeSortie(chariot::executerProgramme(c, disque));
    };
  }
  d.dossier = dossier;
  d.environnement = s.environnement;
  d.sansPrivileges = s.sansPrivileges;
  d.entree = in[0];
  d.sortie = out[1];
  d.erreur = err != nullptr ? err[1] : out[1];
  return outils::demarrer(d);
}

// Runs the program in `dossier` with the scenario's standard input; merged: one pipe for both
// outputs.
Resultat executer(const std::string& programme, const fs::path& dossier, const Scenario& s, bool fusion) {
  const std::string& entree = s.entree;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || (!fusion && pipe2(err, O_CLOEXEC))) echec("pipe");
  pid_t pid = lancer(programme, dossier, s, in, out, fusion ? nullptr : err);
  close(in[0]);
  close(out[1]);
  if (!fusion) close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  Resultat r;
  std::size_t ecrit = 0;
  int fdIn = in[1];
  fcntl(fdIn, F_SETFL, O_NONBLOCK);
  if (entree.empty()) {
    close(fdIn);
    fdIn = -1;
  }
  int fdOut = out[0], fdErr = fusion ? -1 : err[0];
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fdOut >= 0 || fdErr >= 0) {
    pollfd p[3];
    int n = 0;
    if (fdIn >= 0) p[n++] = {fdIn, POLLOUT, 0};
    if (fdOut >= 0) p[n++] = {fdOut, POLLIN, 0};
    if (fdErr >= 0) p[n++] = {fdErr, POLLIN, 0};
    int reste = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count());
    if (reste <= 0 || poll(p, static_cast<nfds_t>(n), reste) < 0) {
      r.delai = true;
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!p[i].revents) continue;
      if (p[i].fd == fdIn) {
        ssize_t k = write(fdIn, entree.data() + ecrit, entree.size() - ecrit);
        if (k > 0) ecrit += static_cast<std::size_t>(k);
        if (k < 0 || ecrit == entree.size()) {
          close(fdIn);
          fdIn = -1;
        }
        continue;
      }
      char b[65536];
      ssize_t k = read(p[i].fd, b, sizeof b);
      if (k <= 0) {
        close(p[i].fd);
        (p[i].fd == fdOut ? fdOut : fdErr) = -1;
      } else {
        (p[i].fd == fdOut ? r.sortie : r.erreur).append(b, static_cast<std::size_t>(k));
      }
    }
  }
  if (fdIn >= 0) close(fdIn);
  int st = 0;
  waitpid(pid, &st, 0);
  r.statut = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

// Runs the program with both outputs in one pipe, sending each piece of input only once the output
// expected before it has come; returns the merged output, or sets `attente` to what never came.
std::string executerPasAPas(const std::string& programme, const fs::path& dossier, const Scenario& s,
                            std::string& attente) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC)) echec("pipe");
  pid_t pid = lancer(programme, dossier, s, in, out, nullptr);
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  std::string recu;
  std::size_t prochain = 0;
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    while (prochain < s.envois.size() && recu.size() >= s.envois[prochain].first) {
      const std::string& t = s.envois[prochain++].second;
      if (write(in[1], t.data(), t.size()) != static_cast<ssize_t>(t.size())) break;
      limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    }
    if (prochain == s.envois.size() && in[1] >= 0) {
      close(in[1]);
      in[1] = -1;
    }
    pollfd p{out[0], POLLIN, 0};
    int reste = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count());
    if (reste <= 0 || poll(&p, 1, reste) <= 0) {
      attente = prochain < s.envois.size() && recu.size() < s.envois[prochain].first
                    ? s.fusion.substr(recu.size(), s.envois[prochain].first - recu.size())
                    : std::string("(the end of the run)");
      kill(pid, SIGKILL);
      break;
    }
    char b[65536];
    ssize_t k = read(out[0], b, sizeof b);
    if (k <= 0) break;
    recu.append(b, static_cast<std::size_t>(k));
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return recu;
}

std::optional<std::string> contenu(const fs::path& p) {
  std::error_code e;
  if (!fs::is_regular_file(p, e)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

fs::path preparer(const Scenario& s) {
  char modele[] = "/tmp/chariot-scenario-XXXXXX";
  if (!mkdtemp(modele)) echec("mkdtemp");
  fs::path d = modele;
  if (s.donnee) fs::create_directory(d / "donnee");
  for (auto& dossier : s.dossiers) fs::create_directories(d / dossier);
  for (auto& [chemin, texte] : s.fichiers) {
    fs::create_directories((d / chemin).parent_path());
    std::ofstream(d / chemin, std::ios::binary) << texte;
  }
  if (s.sansPrivileges) {
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms(0666));
    }
    fs::permissions(d, fs::perms::all);
  }
  for (const auto& [chemin, mode] : s.modes) fs::permissions(d / chemin, mode);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) echec("usage: scenario PROGRAM FILE.scenario");
  std::string programme = fs::absolute(argv[1]).string();
  Scenario s;
  lire(argv[2], s, 0, std::nullopt);

  bool ok = true;
  fs::path d = preparer(s);
  Resultat r = executer(programme, d, s, false);
  if (r.delai) {
    std::cerr << "=== the program did not end within 20 s\n";
    ok = false;
  }
  ok &= comparer("standard output", s.sortie, r.sortie);
  ok &= comparer("standard error", s.erreur, r.erreur);
  if (r.statut != s.statut) {
    std::cerr << "=== exit status " << r.statut << ", expected " << s.statut << "\n";
    ok = false;
  }
  // Files afterwards: named ones as given, the others as before, nothing new in donnee/.
  std::map<std::string, std::optional<std::string>> attendus;
  for (auto& [chemin, texte] : s.fichiers) attendus[chemin] = texte;
  for (auto& [chemin, texte] : s.apres) attendus[chemin] = texte;
  for (auto& [chemin, texte] : attendus) {
    auto obtenu = contenu(d / chemin);
    if (!texte && obtenu) {
      std::cerr << "=== " << chemin << " exists, expected absent\n";
      ok = false;
    } else if (texte && !obtenu) {
      std::cerr << "=== " << chemin << " is missing\n";
      ok = false;
    } else if (texte)
      ok &= comparer(chemin, *texte, *obtenu);
  }
  std::error_code e;
  if (fs::is_directory(d / "donnee", e)) {
    for (auto& f : fs::directory_iterator(d / "donnee")) {
      std::string rel = "donnee/" + f.path().filename().string();
      bool prevu = attendus.count(rel) > 0;
      for (auto& dossier : s.dossiers) prevu |= dossier == rel;
      if (!prevu) {
        std::cerr << "=== unexpected file left: " << rel << "\n";
        ok = false;
      }
    }
  }
  fs::remove_all(d);

  // The same run again with both outputs in one pipe: the order of the texts.
  fs::path d2 = preparer(s);
  Resultat m = executer(programme, d2, s, true);
  ok &= comparer("merged output", s.fusion, m.sortie);
  fs::remove_all(d2);

  if (!s.envois.empty()) {
    fs::path d3 = preparer(s);
    std::string attente;
    std::string recu = executerPasAPas(programme, d3, s, attente);
    if (!attente.empty()) {
      std::cerr << "=== answering as a person: still waiting after 5 s for:\n" << echapper(attente) << "\n";
      ok = false;
    }
    ok &= comparer("output answered as a person", s.fusion, recu);
    fs::remove_all(d3);
  }

  std::cout << (ok ? "ok" : "FAILED") << ": " << argv[2] << "\n";
  return ok ? 0 : 1;
}
