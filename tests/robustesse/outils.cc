#include "outils.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>
#include <vector>

#include "outils/processus.h"

namespace robustesse {

namespace {

// Exit status 2 tells a broken test setup from failed checks, for which Bilan::fin returns 1.
// perror reads errno, so this must directly follow the call that failed.
[[noreturn]] void impossible(const std::string& quoi) {
  std::perror(quoi.c_str());
  std::exit(2);
}

// Binary mode keeps NUL bytes and line ends exactly as given. The parent directory must already
// exist.
void ecrireFichier(const fs::path& chemin, const std::string& texte) {
  std::ofstream out(chemin, std::ios::binary);
  out << texte;
  if (!out) impossible("écriture de " + chemin.string());
}

// Absolute path of the measuring helper; while it is empty, programs are started directly and the
// figure of wait4 is used.
std::string aideMesure;
// Reports of the sanitizers seen on the program's standard error (a sanitized build's findings).
int rapportsSanitizer = 0;

}  // namespace

// Made absolute so that the path still holds for a child started in another directory.
void mesurerAvec(const std::string& aide) { aideMesure = fs::absolute(aide).string(); }

namespace {
// The program in its own group (a kill reaches the measuring helper's child too), through the
// measuring helper when there is one.
outils::Demarrage demarrage(const std::string& programme, const fs::path& dossier, const fs::path& fichierMemoire) {
  outils::Demarrage d;
  // The helper expects the file for its figure first, then the program to run.
  d.commande = aideMesure.empty() ? std::vector<std::string>{programme}
                                  : std::vector<std::string>{aideMesure, fichierMemoire.string(), programme};
  d.dossier = dossier;
  d.groupePropre = true;
  return d;
}
}  // namespace

Dossier::Dossier(const std::map<std::string, std::string>& fichiers) {
  // mkdtemp writes the final name over the X's, hence a writable array and not a pointer to a
  // literal.
  char modele[] = "/tmp/chariot-robustesse-XXXXXX";
  if (mkdtemp(modele) == nullptr) impossible("mkdtemp");
  chemin_ = modele;
  remettre(fichiers);
}

Dossier::~Dossier() {
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::error_code e;
  fs::remove_all(chemin_, e);
}

void Dossier::remettre(const std::map<std::string, std::string>& fichiers) {
  std::error_code e;
  // The old directory goes entirely, so no file left by an earlier run survives into the next.
  // Names in the map are relative to the root and carry their "donnee/" prefix.
  fs::remove_all(chemin_ / "donnee", e);
  fs::create_directory(chemin_ / "donnee");
  for (const auto& [nom, texte] : fichiers) ecrireFichier(chemin_ / nom, texte);
}

// A long output is kept by its start and its end only.
void garderDebutEtFin(std::string& texte) {
  // Cutting starts only above 2 MiB and leaves 1 MiB in all: the first 64 KiB and the last 960
  // KiB. For 2,100,000 bytes, 1,051,424 are erased and 1,048,576 stay. The gap between the two
  // sizes avoids moving the text again at each read.
  if (texte.size() > (2u << 20)) texte.erase(64u << 10, texte.size() - (1u << 20));
}

// How the run ended, from its wait status and its resources (or the measuring helper's figure);
// a sanitizer's report is shown once.
void conclure(Fin& f, int st, const rusage& ru, const fs::path& fichierMemoire) {
  f.rssMaxKo = ru.ru_maxrss;
  // A helper killed before it wrote its file leaves an empty text here, which atol turns into 0.
  if (!aideMesure.empty()) f.rssMaxKo = std::atol(lire(fichierMemoire).c_str());
  if (WIFEXITED(st)) f.statut = WEXITSTATUS(st);
  // This also holds through the helper, which raises on itself the signal that ended its child.
  if (WIFSIGNALED(st)) f.signal = WTERMSIG(st);
  if (f.erreur.find("Sanitizer") != std::string::npos || f.erreur.find("runtime error:") != std::string::npos) {
    if (rapportsSanitizer++ == 0) std::cerr << "RAPPORT DE SANITIZER :\n" << f.erreur << "\n";
  }
}

// The input is a file, so the program meets its end right after the last answer. With tuerApres,
// in microseconds from the start, the run is cut at that moment and limite is not used; otherwise
// limite, in seconds, bounds it.
Fin lancer(const std::string& programme, const fs::path& dossier, const std::string& entree, double limite,
           bool garderSortie, std::optional<long> tuerApres, std::optional<long> limiteFichiers) {
  // Both working files lie beside donnee/, not in it, so contenuDonnees does not see them.
  const fs::path fichierEntree = dossier / "entree.txt";
  const fs::path fichierMemoire = dossier / "memoire.txt";
  ecrireFichier(fichierEntree, entree);
  // Standard output and error through pipes: no file size limit applies to them.
  int sortie[2], erreur[2];
  if (pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0) impossible("pipe");

  using horloge = std::chrono::steady_clock;
  const auto debut = horloge::now();
  const int in = open(fichierEntree.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) impossible("ouverture de " + fichierEntree.string());
  outils::Demarrage d = demarrage(programme, dossier, fichierMemoire);
  d.entree = in;
  // When the output is not kept, nobody writes to this pipe and f.sortie stays empty.
  d.sortie = garderSortie ? sortie[1] : -1;
  d.erreur = erreur[1];
  d.limiteFichiers = limiteFichiers;
  const pid_t pid = outils::demarrer(d);
  close(in);
  close(sortie[1]);
  close(erreur[1]);
  // Non-blocking, so that vidanger returns once a pipe is empty instead of waiting on a child that
  // is still running.
  fcntl(sortie[0], F_SETFL, O_NONBLOCK);
  fcntl(erreur[0], F_SETFL, O_NONBLOCK);

  Fin f;
  // Takes what the pipes hold; keeps the start and the end of a long text.
  auto vidanger = [&] {
    char b[65536];
    for (auto [fd, texte] : {std::pair{sortie[0], &f.sortie}, std::pair{erreur[0], &f.erreur}}) {
      for (;;) {
        const ssize_t n = read(fd, b, sizeof b);
        if (n <= 0) break;
        texte->append(b, static_cast<std::size_t>(n));
        garderDebutEtFin(*texte);
      }
    }
  };
  int st = 0;
  rusage ru{};
  if (tuerApres) {
    const auto moment = debut + std::chrono::microseconds(*tuerApres);
    while (horloge::now() < moment) {
      const auto reste = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - horloge::now());
      if (reste.count() <= 0) break;
      // The nanosecond field must stay below one second, so longer waits go by slices: 2.5 s is
      // slept as 1 s, 1 s, then the remaining half.
      timespec t{0, static_cast<long>(reste.count())};
      if (reste.count() >= 1000000000) t = {1, 0};
      nanosleep(&t, nullptr);
    }
    // A result of 0 means still running. A program that ended before the moment keeps its own
    // status and is not marked as killed.
    if (wait4(pid, &st, WNOHANG, &ru) == 0) {
      // The negative number addresses the whole group, so the helper and the program under it die
      // together.
      kill(-pid, SIGKILL);
      f.tue = true;
      wait4(pid, &st, 0, &ru);
    }
  } else {
    const auto fin = debut + std::chrono::duration<double>(limite);
    for (;;) {
      const pid_t r = wait4(pid, &st, WNOHANG, &ru);
      if (r == pid) break;
      if (r < 0) impossible("wait4");
      if (horloge::now() > fin) {
        kill(-pid, SIGKILL);
        f.tue = true;
        wait4(pid, &st, 0, &ru);
        break;
      }
      // The pipes must be emptied during the run: a child that fills one would block in its write
      // and look like a program that never ends.
      vidanger();
      pollfd p[2] = {{sortie[0], POLLIN, 0}, {erreur[0], POLLIN, 0}};
      poll(p, 2, 1);
    }
  }
  f.secondes = std::chrono::duration<double>(horloge::now() - debut).count();
  // Takes what was written between the last reading and the end; the duration is already fixed, so
  // this does not count in it.
  vidanger();
  close(sortie[0]);
  close(erreur[0]);
  // Has to come before the removals below, since it reads the helper's file.
  conclure(f, st, ru, fichierMemoire);
  std::error_code e;
  fs::remove(fichierEntree, e);
  fs::remove(fichierMemoire, e);
  return f;
}

// The input is flux.debut, then flux.octets bytes of the repeated motif, then flux.fin, produced
// piece by piece so that a huge input is never held whole. One loop both writes and reads, because
// a program blocked on a full output would otherwise stop reading its input.
Fin lancerFlux(const std::string& programme, const fs::path& dossier, const Flux& flux, double limite,
               bool garderSortie, std::optional<long> limiteDonnees) {
  const fs::path fichierMemoire = dossier / "memoire.txt";
  int entree[2], sortie[2], erreur[2];
  // Close-on-exec matters for the input: a child that inherited the writing end of its own
  // standard input would never see it end.
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0) {
    impossible("pipe");
  }
  // A program that stops before the end of its input closes the pipe: the writes then fail.
  signal(SIGPIPE, SIG_IGN);

  using horloge = std::chrono::steady_clock;
  const auto debut = horloge::now();
  outils::Demarrage d = demarrage(programme, dossier, fichierMemoire);
  d.entree = entree[0];
  d.sortie = garderSortie ? sortie[1] : -1;
  d.erreur = erreur[1];
  d.limiteDonnees = limiteDonnees;
  const pid_t pid = outils::demarrer(d);
  // With these ends left open here, the outputs would never reach their end and the loop below
  // would run until the limit.
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  int fdEntree = entree[1];
  fcntl(fdEntree, F_SETFL, O_NONBLOCK);

  // The bytes of the input from position `p` on, into `b`; how many. The repeated part is copied
  // from a block of the motif, a long stretch at a time.
  const std::uint64_t total = flux.debut.size() + flux.octets + flux.fin.size();
  // Holds at least 64 KiB plus one motif, so a copy of 64 KiB can start at any offset within the
  // motif. With a 3-byte motif, position 100000 starts at offset 1 and reads up to index 65536 of
  // a 65541-byte block. An empty motif requires flux.octets to be 0, as the branch that divides by
  // its size must not be entered.
  std::string bloc;
  while (!flux.motif.empty() && bloc.size() < (64u << 10) + flux.motif.size()) bloc += flux.motif;
  auto morceau = [&](std::uint64_t p, char* b, std::size_t taille) {
    std::size_t n = 0;
    // Each turn copies from one part only; the loop joins parts when a piece straddles a boundary.
    while (n < taille && p < total) {
      std::size_t k = 0;
      if (p < flux.debut.size()) {
        k = std::min<std::uint64_t>(taille - n, flux.debut.size() - p);
        std::memcpy(b + n, flux.debut.data() + p, k);
      } else if (p < flux.debut.size() + flux.octets) {
        const std::uint64_t q = p - flux.debut.size();
        k = std::min<std::uint64_t>({taille - n, flux.octets - q, 64u << 10});
        std::memcpy(b + n, bloc.data() + q % flux.motif.size(), k);
      } else {
        const std::uint64_t q = p - flux.debut.size() - flux.octets;
        k = std::min<std::uint64_t>(taille - n, flux.fin.size() - q);
        std::memcpy(b + n, flux.fin.data() + q, k);
      }
      n += k;
      p += k;
    }
    return n;
  };

  Fin f;
  std::uint64_t envoye = 0;
  int fdSortie = sortie[0], fdErreur = erreur[0];
  const auto fin = debut + std::chrono::duration<double>(limite);
  char b[65536];
  // Ends when both outputs are closed, even if input remains unsent: the program may stop before
  // reading it all.
  while (fdSortie >= 0 || fdErreur >= 0) {
    pollfd p[3];
    nfds_t n = 0;
    if (fdEntree >= 0) p[n++] = {fdEntree, POLLOUT, 0};
    if (fdSortie >= 0) p[n++] = {fdSortie, POLLIN, 0};
    if (fdErreur >= 0) p[n++] = {fdErreur, POLLIN, 0};
    if (horloge::now() > fin) {
      kill(-pid, SIGKILL);
      f.tue = true;
      break;
    }
    // The 100 ms bound brings the time limit back under check even when nothing moves.
    if (poll(p, n, 100) < 0) continue;
    for (nfds_t i = 0; i < n; ++i) {
      if (p[i].revents == 0) continue;
      if (p[i].fd == fdEntree) {
        // The piece is rebuilt from the count of bytes really accepted, so a partial write needs
        // no pending buffer.
        const std::size_t k = morceau(envoye, b, sizeof b);
        const ssize_t w = write(fdEntree, b, k);
        if (w > 0) envoye += static_cast<std::uint64_t>(w);
        // A full pipe is just tried again later. Any other error, or the last byte sent, closes
        // the input, which is how the program learns of its end.
        if ((w < 0 && errno != EAGAIN) || envoye == total) {
          close(fdEntree);
          fdEntree = -1;
        }
        continue;
      }
      // A single read per readiness: these ends are blocking, and a second read could hang.
      const ssize_t r = read(p[i].fd, b, sizeof b);
      std::string& texte = p[i].fd == fdSortie ? f.sortie : f.erreur;
      if (r <= 0) {
        close(p[i].fd);
        (p[i].fd == fdSortie ? fdSortie : fdErreur) = -1;
        continue;
      }
      texte.append(b, static_cast<std::size_t>(r));
      garderDebutEtFin(texte);
    }
  }
  // Descriptors are still open here after a kill, or when the program closed its outputs before
  // taking all its input.
  if (fdEntree >= 0) close(fdEntree);
  if (fdSortie >= 0) close(fdSortie);
  if (fdErreur >= 0) close(fdErreur);
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  f.secondes = std::chrono::duration<double>(horloge::now() - debut).count();
  conclure(f, st, ru, fichierMemoire);
  std::error_code e;
  fs::remove(fichierMemoire, e);
  return f;
}

// Keys have the same form as the maps given to Dossier, so a snapshot compares directly with them
// or with another snapshot. A missing donnee/ gives an empty map.
std::map<std::string, std::string> contenuDonnees(const fs::path& dossier) {
  std::map<std::string, std::string> r;
  std::error_code e;
  for (const auto& f : fs::directory_iterator(dossier / "donnee", e)) {
    const std::string nom = "donnee/" + f.path().filename().string();
    // Tested first because the two tests after it follow links and would report the target
    // instead.
    if (f.is_symlink())
      r[nom] = "<lien>";
    else if (f.is_regular_file())
      r[nom] = lire(f.path());
    else if (f.is_directory())
      r[nom] = "<dossier>";
    else
      r[nom] = "<autre>";
  }
  return r;
}

// A file that cannot be opened reads as an empty text, the same as an empty file.
std::string lire(const fs::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// 100 rows, the most the program loads, numbered 100 to 199 and already in the form it saves. Row
// i = 1 is article 101 with 2.01, 2.50 and 2.25.
std::string articlesPleins() {
  std::string t;
  char ligne[96];
  for (int i = 0; i < 100; ++i) {
    std::snprintf(ligne, sizeof ligne, "\t %d\t  %d.%02d\t %d.50\t %d.25\n", 100 + i, i % 9 + 1, i % 100, i % 7 + 1,
                  i % 40 + 1);
    t += ligne;
  }
  return t;
}

// Client 7, with whom the sessions log in, then 99 others numbered 1001 to 1099, making 100 rows.
// For i = 51 the row is "1051 1.51 1".
std::string clientsPleins() {
  std::string t = "7 4.50 0\n";
  char ligne[64];
  for (int i = 1; i < 100; ++i) {
    std::snprintf(ligne, sizeof ligne, "%d %d.%02d %d\n", 1000 + i, i % 50, i % 100, i % 2);
    t += ligne;
  }
  return t;
}

std::map<std::string, std::string> donneesPleines() {
  return {{"donnee/articles.txt", articlesPleins()}, {"donnee/client.txt", clientsPleins()}, {"donnee/mdp.txt", MDP}};
}

void signauxDeFinParDefaut() {
  for (const int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT}) signal(s, SIG_DFL);
}

void Bilan::echec(const std::string& quoi) {
  ++echecs_;
  // Failures past the thirtieth are still counted, only not printed.
  if (echecs_ <= 30) std::cerr << "ÉCHEC : " << quoi << "\n";
  if (echecs_ == 30) std::cerr << "(les échecs suivants ne sont plus montrés)\n";
}

int Bilan::fin(const std::string& resume) const {
  // A sanitizer report fails the whole test even when every check passed.
  const int echecs = echecs_ + rapportsSanitizer;
  if (rapportsSanitizer > 0) std::cout << rapportsSanitizer << " exécution(s) avec un rapport de sanitizer\n";
  std::cout << resume << (echecs == 0 ? " : ok\n" : " : " + std::to_string(echecs) + " échec(s)\n");
  return echecs == 0 ? 0 : 1;
}

// Puts a text on one line for a message. The limit counts bytes of the source, not of the escaped
// result.
std::string montrer(const std::string& t, std::size_t max) {
  std::string r;
  for (std::size_t i = 0; i < t.size() && i < max; ++i) {
    // Without the unsigned type, bytes of accented letters could be negative and fall under the
    // control character test; they are kept as they are.
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '\n')
      r += "\\n";
    else if (c == '\t')
      r += "\\t";
    else if (c < 32 || c == 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      r += b;
    } else
      r.push_back(static_cast<char>(c));
  }
  if (t.size() > max) r += "...";
  return r;
}

}  // namespace robustesse

namespace robustesse {

namespace {
using horlogeSession = std::chrono::steady_clock;
}  // namespace

SessionPilotee::SessionPilotee(Bilan& bilan, outils::Demarrage d, std::string nom)
    : bilan_(bilan), nom_(std::move(nom)) {
  int entree[2], sortie[2], erreur[2];
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0)
    impossible("pipe");
  d.entree = entree[0];
  d.sortie = sortie[1];
  d.erreur = erreur[1];
  pid_ = outils::demarrer(d);
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  entree_ = entree[1];
  sortieFd_ = sortie[0];
  erreurFd_ = erreur[0];
  fcntl(sortieFd_, F_SETFL, O_NONBLOCK);
  fcntl(erreurFd_, F_SETFL, O_NONBLOCK);
}

SessionPilotee::~SessionPilotee() {
  // A session abandoned midway is killed and reaped here, so it leaves no process behind.
  if (pid_ > 0 && !fini_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (entree_ >= 0) close(entree_);
  if (sortieFd_ >= 0) close(sortieFd_);
  close(erreurFd_);
}

bool SessionPilotee::attendre(const std::string& texte, double limite) {
  // A session off its script stays off it: its later questions are not awaited again.
  if (perdue_) return false;
  const auto fin = horlogeSession::now() + std::chrono::duration<double>(limite);
  for (;;) {
    // The search starts after the last match, so a question asked twice must really appear twice.
    // A text of 8 bytes found at offset 40 moves vu_ to 48.
    const std::size_t trouve = fusion_.find(texte, vu_);
    if (trouve != std::string::npos) {
      vu_ = trouve + texte.size();
      return true;
    }
    // Checked after the search, so a text that came just before the end is still found.
    if (horlogeSession::now() > fin || (fermeSortie_ && fermeErreur_)) {
      bilan_.echec(nom_ + " : attendu « " + montrer(texte) + " », reçu à la fin : « " +
                   montrer(fusion_.substr(fusion_.size() > 300 ? fusion_.size() - 300 : 0)) + " »");
      perdue_ = true;
      return false;
    }
    lireUnPeu(20);
  }
}

// Only looks: vu_ does not move and no failure is recorded, so attendre can still find the same
// text afterwards.
bool SessionPilotee::arriveDans(const std::string& texte, double delai) {
  const auto fin = horlogeSession::now() + std::chrono::duration<double>(delai);
  while (horlogeSession::now() < fin) {
    if (fusion_.find(texte, vu_) != std::string::npos) return true;
    lireUnPeu(10);
  }
  return fusion_.find(texte, vu_) != std::string::npos;
}

void SessionPilotee::envoyer(const std::string& texte) {
  if (write(entree_, texte.data(), texte.size()) != static_cast<ssize_t>(texte.size())) {
    bilan_.echec(nom_ + " : envoi impossible");
  }
}

void SessionPilotee::repondre(const std::string& question, const std::string& reponse) {
  // No answer is sent when the question did not come, which keeps a lost session from receiving
  // answers out of step.
  if (attendre(question)) envoyer(reponse);
}

bool SessionPilotee::finie() {
  // A child can be reaped only once; its raw status is kept for finir.
  if (fini_) return true;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
  fini_ = true;
  statut_ = st;
  return true;
}

// Standard input stays open, so the program must end by what it was already sent. Reading goes on
// meanwhile, lest a full pipe hold it back. Returns the exit status, or -1 when a signal ended it.
int SessionPilotee::finir(double limite) {
  const auto fin = horlogeSession::now() + std::chrono::duration<double>(limite);
  while (!finie()) {
    if (horlogeSession::now() > fin) {
      bilan_.echec(nom_ + " : la session ne s'est pas terminée");
      kill(pid_, SIGKILL);
      waitpid(pid_, &statut_, 0);
      fini_ = true;
      break;
    }
    lireUnPeu(10);
  }
  signal_ = WIFSIGNALED(statut_) ? WTERMSIG(statut_) : 0;
  while (!(fermeSortie_ && fermeErreur_)) lireUnPeu(10);
  return WIFEXITED(statut_) ? WEXITSTATUS(statut_) : -1;
}

// From here on the program's writes to standard output fail. Marking the stream closed keeps
// attendre and finir from waiting for its end.
void SessionPilotee::fermerSortie() {
  close(sortieFd_);
  sortieFd_ = -1;
  fermeSortie_ = true;
}

void SessionPilotee::envoyerSignal(int signal) {
  // Once reaped, the number may belong to another process.
  if (!fini_) kill(pid_, signal);
}

void SessionPilotee::lireUnPeu(int ms) {
  // poll skips negative descriptors; a stream at its end would otherwise make it return at once,
  // and the callers' waits would spin.
  pollfd p[2] = {{fermeSortie_ ? -1 : sortieFd_, POLLIN, 0}, {fermeErreur_ ? -1 : erreurFd_, POLLIN, 0}};
  poll(p, 2, ms);
  char b[65536];
  for (auto [fd, texte, ferme] :
       {std::tuple{sortieFd_, &sortie_, &fermeSortie_}, std::tuple{erreurFd_, &erreur_, &fermeErreur_}}) {
    if (*ferme) continue;
    for (;;) {
      const ssize_t n = read(fd, b, sizeof b);
      // Only 0 is the end of the stream; a negative result usually means that nothing is there
      // yet.
      if (n == 0) *ferme = true;
      if (n <= 0) break;
      texte->append(b, static_cast<std::size_t>(n));
      // Within one pass standard output is appended before standard error, so fusion_ keeps the
      // order inside each stream but only roughly between the two.
      fusion_.append(b, static_cast<std::size_t>(n));
    }
  }
}

VerrouDeScript::VerrouDeScript(const fs::path& dossier)
    : fd_(open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) {
    std::perror("flock");
    std::exit(2);
  }
}

void VerrouDeScript::lacher() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace robustesse
