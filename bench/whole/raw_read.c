/* The floor for finding a text in a folder that does not hold it: each file whose name
   is a number is opened, read whole in 64 KiB blocks and closed, as a search must at
   least do. Prints the number of files and of bytes, so that no work can be left out. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static int is_number(const char* name) {
  if (!*name) return 0;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return 0;
  return 1;
}

/* A read shorter than a block ends the file. */
static long file_bytes(int fd) {
  static char block[65536];
  long total = 0;
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return total;
    total += n;
    if ((size_t)n < sizeof block) return total;
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: raw_read FOLDER\n");
    return 1;
  }
  DIR* dir = opendir(argv[1]);
  if (!dir) {
    perror(argv[1]);
    return 1;
  }
  long files = 0, bytes = 0;
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (!is_number(entry->d_name)) continue;
    int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    bytes += file_bytes(fd);
    close(fd);
    ++files;
  }
  closedir(dir);
  printf("%ld files, %ld bytes\n", files, bytes);
  return 0;
}
