// How every test driver starts the program: one place for the fork, the child's descriptors, its
// working directory, environment and limits, and the exec.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace outils {

// What a run of a program under test is started with.
struct Demarrage {
  std::vector<std::string> commande;  // the program and its arguments (a measuring helper first, say)
  std::filesystem::path dossier;      // its working directory
  // Set in the child. NO_COLOR is unset first, so that the tests' own environment changes nothing.
  std::map<std::string, std::string> environnement;
  // The child's standard input, output and error; -1 for /dev/null. The caller keeps its copies.
  int entree = -1, sortie = -1, erreur = -1;
  bool groupePropre = false;  // its own process group, so that a kill reaches its children
  // With groupePropre: a terminal whose foreground that group takes before the exec, as a shell
  // with job control starts a job (SIGTTOU back to its default); -1 for none.
  int premierPlan = -1;
  // Without groupePropre: the run leads a session of its own, whose controlling terminal this
  // becomes (as a program started straight by sshd or a terminal emulator); -1 for none.
  int terminalDeSession = -1;
  std::optional<long> limiteFichiers;  // no file may grow beyond this many bytes (a full disk)
  std::optional<long> limiteDonnees;   // no more data memory than this many bytes
  bool sansPrivileges = false;         // run as nobody when the tests run as root
  // When set, run in the child in place of the exec (the program's code linked into the driver,
  // on a disk of the test's); its result is the child's exit status.
  std::function<int()> aLaPlace;
};

// The user the permission cases run as when the tests run as root, for whom permissions mean nothing.
inline constexpr uid_t PERSONNE = 65534;

// Starts the run and returns its pid. In the child, SIGPIPE is back to its default, as a shell
// starts a program; a child that cannot be set up exits with status 126, one that cannot exec with
// 127. A failed fork ends the test driver (status 2).
pid_t demarrer(const Demarrage& d);

}  // namespace outils
