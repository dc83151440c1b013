// Runs a program and writes its peak resident memory (kB) to a file, then ends as it ended.
//
//   robustesse_mesure FILE PROGRAM [ARGS...]
//
// A process's peak memory, as the system reports it, also counts the memory of the process it was
// forked from; started from this small program, the figure is the measured program's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: robustesse_mesure FICHIER PROGRAMME [ARGUMENTS...]\n");
    return 126;
  }
  const pid_t pid = fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int statut = 0;
  rusage ru{};
  if (wait4(pid, &statut, 0, &ru) != pid) return 126;
  if (std::FILE* f = std::fopen(argv[1], "w")) {
    std::fprintf(f, "%ld\n", ru.ru_maxrss);
    std::fclose(f);
  }
  if (WIFSIGNALED(statut)) {
    std::signal(WTERMSIG(statut), SIG_DFL);
    std::raise(WTERMSIG(statut));
  }
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : 126;
}
