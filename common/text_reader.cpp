// OpenText, ReadLine and CloseText.
#include "common/text_reader.h"

namespace {

constexpr BYTE LineFeed = 0x0A;
constexpr BYTE CarriageReturn = 0x0D;

void ReadBlock(TextReader& reader) {
  DWORD read = 0;
  if (!ReadFile(reader.handle, reader.buffer, sizeof reader.buffer, &read, nullptr)) read = 0;
  reader.count = read;
  reader.position = 0;
  reader.atEnd = read == 0 ? 1 : 0;
}

}  // namespace

BOOL OpenText(LPCSTR path, TextReader& reader) {
  size_t n = 0;
  for (; path && path[n] && n < sizeof reader.name - 1; ++n) reader.name[n] = path[n];
  reader.name[n] = '\0';
  reader.handle = path ? CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
  reader.buffer[0] = 0;
  reader.count = 0;
  reader.position = 0;
  reader.atEnd = 1;
  if (reader.handle == INVALID_HANDLE_VALUE) return FALSE;
  ReadBlock(reader);
  return TRUE;
}

// Runs of ordinary bytes are taken whole up to the next CR or LF; the line still keeps
// at most 255 characters and consumes the rest.
Str255 ReadLine(TextReader& reader) {
  Str255 line;
  for (;;) {
    if (reader.position >= reader.count) ReadBlock(reader);
    if (reader.atEnd) return line;
    const BYTE* begin = reader.buffer + reader.position;
    const BYTE* end = reader.buffer + reader.count;
    const BYTE* stop = begin;
    while (stop < end && *stop != CarriageReturn && *stop != LineFeed) ++stop;
    line.append(std::string_view(reinterpret_cast<const CHAR*>(begin), static_cast<size_t>(stop - begin)));
    reader.position += static_cast<DWORD>(stop - begin);
    if (stop == end) continue;
    ++reader.position;
    if (*stop == CarriageReturn) return line;
  }
}

BOOL CloseText(TextReader& reader) {
  BOOL closed = CloseHandle(reader.handle);
  reader.handle = INVALID_HANDLE_VALUE;
  return closed;
}
