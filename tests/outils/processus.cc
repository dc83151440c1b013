#include "outils/processus.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace outils {

namespace {
// The descriptor `voulu` as number `cible` in the child; /dev/null for -1.
bool placer(int voulu, int cible) {
  if (voulu < 0) {
    voulu = ::open("/dev/null", cible == 0 ? O_RDONLY : O_WRONLY);
    if (voulu < 0) return false;
  }
  return voulu == cible || ::dup2(voulu, cible) == cible;
}

bool limiter(int ressource, const std::optional<long>& limite) {
  if (!limite) return true;
  const rlimit r{static_cast<rlim_t>(*limite), static_cast<rlim_t>(*limite)};
  return ::setrlimit(ressource, &r) == 0;
}
}  // namespace

pid_t demarrer(const Demarrage& d) {
  std::vector<char*> arguments;
  for (const std::string& a : d.commande) arguments.push_back(const_cast<char*>(a.c_str()));
  arguments.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid > 0) {
    if (d.groupePropre) ::setpgid(pid, pid);  // also here, so that no kill can come before it
    return pid;
  }
  if (d.groupePropre) ::setpgid(0, 0);
  if (!d.groupePropre && d.terminalDeSession >= 0) {
    if (::setsid() < 0 || ::ioctl(d.terminalDeSession, TIOCSCTTY, 0) != 0) ::_exit(126);
  }
  if (d.groupePropre && d.premierPlan >= 0) {
    // From the caller's background, as a shell does: SIGTTOU ignored for the call.
    ::signal(SIGTTOU, SIG_IGN);
    if (::tcsetpgrp(d.premierPlan, ::getpgrp()) != 0) ::_exit(126);
    ::signal(SIGTTOU, SIG_DFL);
  }
  ::signal(SIGPIPE, SIG_DFL);
  if (::chdir(d.dossier.c_str()) != 0) ::_exit(126);
  ::unsetenv("NO_COLOR");
  for (const auto& [nom, valeur] : d.environnement) ::setenv(nom.c_str(), valeur.c_str(), 1);
  if (!placer(d.entree, 0) || !placer(d.sortie, 1) || !placer(d.erreur, 2)) ::_exit(126);
  if (!limiter(RLIMIT_FSIZE, d.limiteFichiers) || !limiter(RLIMIT_DATA, d.limiteDonnees)) ::_exit(126);
  if (d.sansPrivileges && ::geteuid() == 0) {
    // The program is opened before the rights are dropped and run through that descriptor: the
    // folders that lead to it (a build tree in a private folder) need not be open to nobody.
    const int programme = d.aLaPlace ? -1 : ::open(arguments[0], O_PATH | O_CLOEXEC);
    if (!d.aLaPlace && programme < 0) ::_exit(127);
    if (::setgroups(0, nullptr) != 0 || ::setgid(PERSONNE) != 0 || ::setuid(PERSONNE) != 0) ::_exit(126);
    if (programme >= 0) {
      ::fexecve(programme, arguments.data(), environ);
      ::_exit(127);
    }
  }
  if (d.aLaPlace) ::_exit(d.aLaPlace());
  ::execv(arguments[0], arguments.data());
  ::_exit(127);
}

}  // namespace outils
