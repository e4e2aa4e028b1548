// Converts one message, read whole from standard input, into the store's character set
// on standard output: the converter on its own, for tests that feed it files.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "mime_store_charset.h"

int main() {
  std::string message((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string stored = xrhost::to_store_charset(message);
  return std::fwrite(stored.data(), 1, stored.size(), stdout) == stored.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
