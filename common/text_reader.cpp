// OpenText, ReadLine and CloseText.
#include "common/text_reader.h"

#include <cstring>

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

// The first `byte` in [begin, end), or end.
const BYTE* Find(const BYTE* begin, const BYTE* end, BYTE byte) {
  const void* found = std::memchr(begin, byte, static_cast<size_t>(end - begin));
  return found ? static_cast<const BYTE*>(found) : end;
}

// [p, stop) appended to the line with every LF left out. LFs are rare but for the one of a
// CR LF, which stands first.
void AppendWithoutLineFeeds(Str255& line, const BYTE* p, const BYTE* stop) {
  if (p < stop && *p == LineFeed) ++p;
  while (p < stop) {
    const BYTE* lf = Find(p, stop, LineFeed);
    line.append(std::string_view(reinterpret_cast<const CHAR*>(p), static_cast<size_t>(lf - p)));
    p = lf < stop ? lf + 1 : stop;
  }
}

}  // namespace

BOOL OpenText(LPCSTR path, TextReader& reader) {
  size_t n = path ? strnlen(path, sizeof reader.name - 1) : 0;
  if (n) std::memcpy(reader.name, path, n);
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

// Runs of ordinary bytes are taken whole up to the block's next CR; the line still keeps
// at most 255 characters and consumes the rest.
void ReadLineInto(TextReader& reader, Str255& line) {
  line.clear();
  for (;;) {
    if (reader.position >= reader.count) ReadBlock(reader);
    if (reader.atEnd) return;
    const BYTE* end = reader.buffer + reader.count;
    const BYTE* cr = Find(reader.buffer + reader.position, end, CarriageReturn);
    AppendWithoutLineFeeds(line, reader.buffer + reader.position, cr);
    reader.position = static_cast<DWORD>(cr - reader.buffer);
    if (cr != end) {
      ++reader.position;
      return;
    }
  }
}

Str255 ReadLine(TextReader& reader) {
  Str255 line;
  ReadLineInto(reader, line);
  return line;
}

BOOL CloseText(TextReader& reader) {
  BOOL closed = CloseHandle(reader.handle);
  reader.handle = INVALID_HANDLE_VALUE;
  return closed;
}
