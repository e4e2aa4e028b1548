/* Runs a program N times in a row, each time with a file as its standard input, as a mail
   server runs its delivery command once per message: spawn, wait, next. Exits 1 at the
   first run that does not exit 0. Usage: spawn_each N INPUT PROGRAM [ARGS...] */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: spawn_each N INPUT PROGRAM [ARGS...]\n");
    return 2;
  }
  long n = atol(argv[1]);
  for (long i = 0; i < n; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
    pid_t child;
    int status = 0;
    if (posix_spawn(&child, argv[3], &actions, NULL, argv + 3, environ) != 0 || waitpid(child, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "spawn_each: run %ld of %s failed (status %d)\n", i + 1, argv[3], status);
      return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  return 0;
}
