/* Runs one program once and tells what it cost.
 *
 *   mesure DIR IN OUT ERR PROG [ARG...]
 *
 * Starts PROG in the directory DIR, standard input from the file IN, standard output and standard
 * error to the files OUT and ERR (/dev/null for a timing run), waits for it and prints one line:
 *
 *   <wall seconds> <user seconds> <system seconds> <peak resident KiB> <exit status>
 *
 * Wall time is taken with the monotonic clock around fork and wait; CPU times and the peak resident
 * set come from the rusage of that one child, so the shell that runs the benchmark counts for
 * nothing. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void rediriger(const char* chemin, int fd, int drapeaux) {
  int f = open(chemin, drapeaux, 0644);
  if (f < 0) {
    fprintf(stderr, "mesure: %s: %s\n", chemin, strerror(errno));
    _exit(126);
  }
  if (dup2(f, fd) < 0) _exit(126);
  close(f);
}

static double secondes(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: mesure DIR IN OUT ERR PROG [ARG...]\n");
    return 2;
  }
  struct timespec debut, fin;
  clock_gettime(CLOCK_MONOTONIC, &debut);
  pid_t pid = fork();
  if (pid < 0) {
    perror("mesure: fork");
    return 2;
  }
  if (pid == 0) {
    if (chdir(argv[1]) != 0) _exit(126);
    rediriger(argv[2], 0, O_RDONLY);
    rediriger(argv[3], 1, O_WRONLY | O_CREAT | O_TRUNC);
    rediriger(argv[4], 2, O_WRONLY | O_CREAT | O_TRUNC);
    execv(argv[5], argv + 5);
    _exit(127);
  }
  int statut = 0;
  struct rusage ru;
  if (wait4(pid, &statut, 0, &ru) < 0) {
    perror("mesure: wait4");
    return 2;
  }
  clock_gettime(CLOCK_MONOTONIC, &fin);
  double mur = (double)(fin.tv_sec - debut.tv_sec) + (double)(fin.tv_nsec - debut.tv_nsec) / 1e9;
  int code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
  printf("%.6f %.6f %.6f %ld %d\n", mur, secondes(ru.ru_utime), secondes(ru.ru_stime), ru.ru_maxrss, code);
  return 0;
}
