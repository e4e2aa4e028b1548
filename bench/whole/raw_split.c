/* The floor for opening a message: the whole file read into memory and split into lines
   (the start and length of each, a CR ending a line and an LF passed over), as a viewer
   must at least do. Prints the number of lines and the longest. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

struct line {
  size_t start, length;
};

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: raw_split FILE\n");
    return 1;
  }
  int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 1;
  }
  size_t size = (size_t)st.st_size, got = 0;
  char* text = malloc(size ? size : 1);
  while (text && got < size) {
    ssize_t n = read(fd, text + got, size - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  size_t count = 0, capacity = 1024, longest = 0, start = 0;
  struct line* lines = malloc(capacity * sizeof *lines);
  if (!text || !lines) return 1;
  size_t feeds = 0;
  for (size_t i = 0; i <= got; ++i) {
    if (i < got && text[i] != '\r') {
      feeds += text[i] == '\n';
      continue;
    }
    if (count == capacity) {
      capacity *= 2;
      lines = realloc(lines, capacity * sizeof *lines);
      if (!lines) return 1;
    }
    lines[count].start = start;
    lines[count].length = i - start - feeds;
    if (lines[count].length > longest) longest = lines[count].length;
    ++count;
    start = i + 1;
    feeds = 0;
  }
  printf("%zu lines, the longest %zu characters\n", count, longest);
  free(lines);
  free(text);
  return 0;
}
