#include "outils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace robustesse {

namespace {

[[noreturn]] void impossible(const std::string& quoi) {
  std::perror(quoi.c_str());
  std::exit(2);
}

void ecrireFichier(const fs::path& chemin, const std::string& texte) {
  std::ofstream out(chemin, std::ios::binary);
  out << texte;
  if (!out) impossible("écriture de " + chemin.string());
}

// The end of a text file, without loading a huge one whole.
std::string lireFin(const fs::path& chemin, std::size_t max) {
  std::ifstream in(chemin, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const auto taille = static_cast<std::size_t>(in.tellg());
  const std::size_t debut = taille > max ? taille - max : 0;
  in.seekg(static_cast<std::streamoff>(debut));
  std::string t(taille - debut, '\0');
  in.read(t.data(), static_cast<std::streamsize>(t.size()));
  return debut > 0 ? "[...]" + t : t;
}

std::string aideMesure;
// Reports of the sanitizers seen on the program's standard error (a sanitized build's findings).
int rapportsSanitizer = 0;

}  // namespace

void mesurerAvec(const std::string& aide) { aideMesure = fs::absolute(aide).string(); }

Dossier::Dossier(const std::map<std::string, std::string>& fichiers) {
  char modele[] = "/tmp/chariot-robustesse-XXXXXX";
  if (mkdtemp(modele) == nullptr) impossible("mkdtemp");
  chemin_ = modele;
  remettre(fichiers);
}

Dossier::~Dossier() {
  std::error_code e;
  fs::remove_all(chemin_, e);
}

void Dossier::remettre(const std::map<std::string, std::string>& fichiers) {
  std::error_code e;
  fs::remove_all(chemin_ / "donnee", e);
  fs::create_directory(chemin_ / "donnee");
  for (const auto& [nom, texte] : fichiers) ecrireFichier(chemin_ / nom, texte);
}

Fin lancer(const std::string& programme, const fs::path& dossier, const std::string& entree, double limite,
           bool garderSortie, std::optional<long> tuerApres) {
  const fs::path fichierEntree = dossier / "entree.txt";
  const fs::path fichierSortie = dossier / "sortie.txt";
  const fs::path fichierErreur = dossier / "erreur.txt";
  const fs::path fichierMemoire = dossier / "memoire.txt";
  ecrireFichier(fichierEntree, entree);

  using horloge = std::chrono::steady_clock;
  const auto debut = horloge::now();
  const pid_t pid = fork();
  if (pid < 0) impossible("fork");
  if (pid == 0) {
    setpgid(0, 0);  // its own group, so that a kill reaches the helper's child too
    if (chdir(dossier.c_str()) != 0) _exit(126);
    const int in = open(fichierEntree.c_str(), O_RDONLY);
    const int out = open(garderSortie ? fichierSortie.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(fichierErreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
    if (aideMesure.empty()) {
      execl(programme.c_str(), programme.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(aideMesure.c_str(), aideMesure.c_str(), fichierMemoire.c_str(), programme.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  setpgid(pid, pid);

  Fin f;
  int st = 0;
  rusage ru{};
  if (tuerApres) {
    const auto moment = debut + std::chrono::microseconds(*tuerApres);
    while (horloge::now() < moment) {
      const auto reste = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - horloge::now());
      if (reste.count() <= 0) break;
      timespec t{0, static_cast<long>(reste.count())};
      if (reste.count() >= 1000000000) t = {1, 0};
      nanosleep(&t, nullptr);
    }
    if (wait4(pid, &st, WNOHANG, &ru) == 0) {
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
      timespec t{0, 200000};
      nanosleep(&t, nullptr);
    }
  }
  f.secondes = std::chrono::duration<double>(horloge::now() - debut).count();
  f.rssMaxKo = ru.ru_maxrss;
  if (!aideMesure.empty()) f.rssMaxKo = std::atol(lire(fichierMemoire).c_str());
  if (WIFEXITED(st)) f.statut = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) f.signal = WTERMSIG(st);
  if (garderSortie) f.sortie = lireFin(fichierSortie, 1 << 20);
  f.erreur = lireFin(fichierErreur, 64 << 10);
  if (f.erreur.find("Sanitizer") != std::string::npos || f.erreur.find("runtime error:") != std::string::npos) {
    if (rapportsSanitizer++ == 0) std::cerr << "RAPPORT DE SANITIZER :\n" << f.erreur << "\n";
  }
  std::error_code e;
  fs::remove(fichierEntree, e);
  fs::remove(fichierSortie, e);
  fs::remove(fichierErreur, e);
  fs::remove(fichierMemoire, e);
  return f;
}

std::map<std::string, std::string> contenuDonnees(const fs::path& dossier) {
  std::map<std::string, std::string> r;
  std::error_code e;
  for (const auto& f : fs::directory_iterator(dossier / "donnee", e)) {
    const std::string nom = "donnee/" + f.path().filename().string();
    if (f.is_symlink()) r[nom] = "<lien>";
    else if (f.is_regular_file()) r[nom] = lire(f.path());
    else if (f.is_directory()) r[nom] = "<dossier>";
    else r[nom] = "<autre>";
  }
  return r;
}

std::string lire(const fs::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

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

std::string clientsPleins() {
  std::string t = "7 4.50 0\n";
  char ligne[64];
  for (int i = 1; i < 100; ++i) {
    std::snprintf(ligne, sizeof ligne, "%d %d.%02d %d\n", 1000 + i, i % 50, i % 100, i % 2);
    t += ligne;
  }
  return t;
}

void Bilan::echec(const std::string& quoi) {
  ++echecs_;
  if (echecs_ <= 30) std::cerr << "ÉCHEC : " << quoi << "\n";
  if (echecs_ == 30) std::cerr << "(les échecs suivants ne sont plus montrés)\n";
}

int Bilan::fin(const std::string& resume) const {
  const int echecs = echecs_ + rapportsSanitizer;
  if (rapportsSanitizer > 0) std::cout << rapportsSanitizer << " exécution(s) avec un rapport de sanitizer\n";
  std::cout << resume << (echecs == 0 ? " : ok\n" : " : " + std::to_string(echecs) + " échec(s)\n");
  return echecs == 0 ? 0 : 1;
}

std::string montrer(const std::string& t, std::size_t max) {
  std::string r;
  for (std::size_t i = 0; i < t.size() && i < max; ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else if (c < 32 || c == 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      r += b;
    } else r.push_back(static_cast<char>(c));
  }
  if (t.size() > max) r += "...";
  return r;
}

}  // namespace robustesse
