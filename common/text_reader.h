// TextReader: a text file read line by line through a buffer of 16 KiB. A line ends at a
// CR; every LF is dropped wherever it stands; the end of the file ends the last line, so
// a file that ends with a line end yields one more, empty line. Callers read lines while
// atEnd is 0.
#pragma once

#include <cstring>
#include <string_view>

#include "common/str255.h"

// One read fetches a whole message header as headers come (they rarely pass a few KiB):
// listing a folder reads each file once.
constexpr DWORD TextBlockSize = 16384;
// The reader's copy of its file's path: at most 260 characters and the NUL.
constexpr size_t ReaderPathSize = 261;

struct TextReader {
  HANDLE handle;       // the open file; INVALID_HANDLE_VALUE after closing
  CHAR name[ReaderPathSize];  // the file's path, copied at opening
  BYTE buffer[TextBlockSize];  // the block of the file read last
  DWORD count;         // bytes in the buffer
  DWORD position;      // index of the next byte of the buffer to examine
  BYTE atEnd;          // 1 once a read delivered no byte
};

// Opens the file for reading (others may read too; it must exist) and reads its first
// block. False when it cannot be opened; the reader is then at its end.
BOOL OpenText(LPCSTR path, TextReader& reader);
// The next line, at most 255 characters (longer lines are consumed whole). Read errors
// count as the end of the file.
// Readers of many lines use ReadLineInto or ReadLineView below; this form stays as the
// reader's plain routine, with its tests.
Str255 ReadLine(TextReader& reader);
// The same into `line`, which is emptied first: a reader of many lines keeps one.
void ReadLineInto(TextReader& reader, Str255& line);
// The same line as a view, valid until the next read: of the buffer itself when the line
// stands whole in it (the usual header line), else of `spare`, which ReadLineInto fills.
// Inline, as the summary reads every header line through it.
inline std::string_view ReadLineView(TextReader& reader, Str255& spare) {
  // Whole: ended by a CR inside the block, no LF in it but the one of the CR LF before.
  const BYTE* begin = reader.buffer + reader.position;
  size_t rest = reader.count > reader.position ? reader.count - reader.position : 0;
  if (const void* found = std::memchr(begin, '\r', rest)) {
    const BYTE* cr = static_cast<const BYTE*>(found);
    const BYTE* p = begin < cr && *begin == '\n' ? begin + 1 : begin;
    if (!std::memchr(p, '\n', static_cast<size_t>(cr - p))) {
      reader.position = static_cast<DWORD>(cr - reader.buffer) + 1;
      size_t n = static_cast<size_t>(cr - p);
      return std::string_view(reinterpret_cast<const CHAR*>(p), n < Str255::MaxLength ? n : Str255::MaxLength);
    }
  }
  ReadLineInto(reader, spare);
  return spare.view();
}
// Closes the file; true when the platform closed it.
BOOL CloseText(TextReader& reader);
