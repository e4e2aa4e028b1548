/* The floor for one delivery: standard input read whole, written into a new file of the
   folder, flushed, linked to a name of its own without replacing, the temporary name
   removed and the folder flushed. No lock, no SEQ, no search for a free number (the name
   is made from the process id), no line ends: the least a delivery that never leaves a
   partial message can do. Usage: raw_deliver FOLDER < message */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  static char buffer[1 << 26]; /* the big message of the benchmark: 20 MiB */
  size_t have = 0;
  ssize_t n;
  while ((n = read(0, buffer + have, sizeof buffer - have)) > 0) have += (size_t)n;
  char temp[4096], name[4096];
  snprintf(temp, sizeof temp, "%s/raw-%d-tmp", argv[1], (int)getpid());
  int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0 || write(fd, buffer, have) != (ssize_t)have || fsync(fd) != 0 || close(fd) != 0) return 75;
  snprintf(name, sizeof name, "%s/%08d", argv[1], (int)getpid());
  if (link(temp, name) != 0) return 75;
  unlink(temp);
  int dir = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (dir < 0 || fsync(dir) != 0) return 75;
  close(dir);
  return 0;
}
