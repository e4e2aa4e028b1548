/* The floor for listing a folder: each file whose name is a number is opened, read in
   16 KiB blocks up to its first empty line and closed. Line ends follow the message
   files' rule: a CR ends a line, an LF is passed over. Prints the number of files and of
   header bytes, so that no work can be left out. */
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

/* Bytes of the header, the empty line's CR included. */
static long header_bytes(int fd) {
  static char block[16384];
  long total = 0;
  int line_start = 1;
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return total;
    for (ssize_t i = 0; i < n; ++i) {
      char c = block[i];
      if (c == '\n') continue;
      if (c == '\r') {
        if (line_start) return total + i + 1;
        line_start = 1;
      } else {
        line_start = 0;
      }
    }
    total += n;
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: raw_headers FOLDER\n");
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
    bytes += header_bytes(fd);
    close(fd);
    ++files;
  }
  closedir(dir);
  printf("%ld files, %ld header bytes\n", files, bytes);
  return 0;
}
