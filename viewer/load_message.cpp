// Reading a message file into the document in one piece, and the single pass over its
// bytes that finds the header lines, the boundary and the parts.
#include "viewer/load_message.h"

#include <cstring>
#include <string_view>

#include "common/common.h"

namespace {

// Longer Content-Type and Content-Transfer-Encoding lines are ignored as a whole.
constexpr DWORD ExaminedLineLimit = 250;

struct UpperLine {
  CHAR text[ExaminedLineLimit];
  DWORD length;
  std::string_view view() const { return std::string_view(text, length); }
};

// The line with its letters a to z in capitals; false when it is too long to examine.
bool CopyUpper(const ViewerDocument* document, DWORD start, DWORD length, UpperLine& line) {
  if (length > ExaminedLineLimit) return false;
  for (DWORD i = 0; i < length; ++i) line.text[i] = UpperAZ(document->text[start + i]);
  line.length = length;
  return true;
}

// Open, size, one allocation of exactly the size, one read, close. False when the
// document stays empty.
bool ReadWholeFile(ViewerDocument* document, LPCSTR path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  // Offsets into the text are 32 bits wide; a low part of INVALID_FILE_SIZE may be a
  // failure, so it counts as too large as well.
  if (high != 0 || size == INVALID_FILE_SIZE) size = 0;
  document->textSize = size;
  if (size) document->text = static_cast<CHAR*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!document->text) {
    document->textSize = 0;
    CloseHandle(file);
    return false;
  }
  // A short read leaves zero bytes behind the part that arrived; they show as text.
  DWORD read = 0;
  ReadFile(file, document->text, size, &read, nullptr);
  CloseHandle(file);
  return true;
}

struct LoadState {
  MessagePart* part;     // the part being filled: the last of the chain
  DWORD lineStart;       // first character of the current line
  bool inHeader;         // reading the current part's header
  bool startPending;     // after a boundary line, until the part's first header line
  CHAR boundary[Str255BufferSize];  // the document's boundary, NUL-terminated
};

void ExamineHeaderLine(ViewerDocument* document, LoadState& state, DWORD end) {
  if (state.startPending) {
    state.startPending = false;
    state.part->start = state.lineStart;
  }
  const CHAR* line = document->text + state.lineStart;
  DWORD length = end - state.lineStart;
  // The prefix test stops at the first difference, at the latest at the CR behind the
  // line, so it never reads past the text.
  if (StartsWithPattern("CONTENT-TYPE: ", line)) {
    ReadContentType(document, state.lineStart, length);
    document->boundary.copy_to(state.boundary, sizeof state.boundary);
  } else if (StartsWithPattern("CONTENT-TRANSFER-ENCODING: ", line)) {
    ReadTransferEncoding(document, state.part, state.lineStart, length);
  }
}

// A boundary line at the CR `cr`: the current part ends one character before that CR
// and a new part starts at it. False when the new part cannot be created.
bool StartNextPart(LoadState& state, DWORD cr) {
  state.part->end = cr - 1;
  MessagePart* next = NewMessagePart();
  if (!next) return false;
  next->start = cr;
  state.part->next = next;
  state.part = next;
  state.inHeader = true;
  state.startPending = true;
  return true;
}

// The line from lineStart up to the CR at `cr`. False when loading stops there.
bool EndLine(ViewerDocument* document, LoadState& state, DWORD cr) {
  bool ok = true;
  if (cr == state.lineStart) {
    state.inHeader = false;
  } else if (state.inHeader) {
    ExamineHeaderLine(document, state, cr);
  } else if (state.boundary[0] && StartsWithPattern(state.boundary, document->text + state.lineStart)) {
    ok = StartNextPart(state, cr);
  }
  state.lineStart = cr + 1;
  return ok;
}

void CutIntoParts(ViewerDocument* document) {
  LoadState state{};
  state.part = NewMessagePart();
  if (!state.part) return;
  document->parts = state.part;
  state.inHeader = true;
  const CHAR* text = document->text;
  const DWORD size = document->textSize;
  // Only a CR ends a line, and a line feed counts only where a line starts (the part's
  // start is there only at the beginning of the file); elsewhere it is an ordinary
  // character. So the scan goes from CR to CR.
  for (DWORD i = 0; i < size;) {
    if (text[i] == '\n') {
      if (i == state.part->start) state.part->start = i + 1;
      state.lineStart = ++i;
      continue;
    }
    const void* cr = std::memchr(text + i, '\r', size - i);
    if (!cr) break;
    DWORD at = static_cast<DWORD>(static_cast<const CHAR*>(cr) - text);
    if (!EndLine(document, state, at)) return;
    i = at + 1;
  }
  state.part->end = size;
}

}  // namespace

void LoadMessage(ViewerDocument* document, LPCSTR path) {
  if (!document) return;
  ClearDocument(document);
  if (!path || !ReadWholeFile(document, path)) return;
  CutIntoParts(document);
}

void ReadContentType(ViewerDocument* document, DWORD start, DWORD length) {
  UpperLine line;
  if (!CopyUpper(document, start, length, line)) return;
  if (!document->boundary.empty()) return;  // the first boundary met is the only one
  std::string_view text = line.view();
  size_t open = text.find('"');
  if (text.find("BOUNDARY") == std::string_view::npos || open == std::string_view::npos) return;
  text.remove_prefix(open + 1);
  size_t close = text.find('"');
  if (close == std::string_view::npos) return;
  document->boundary = Str255("--").append(text.substr(0, close));
}

void ReadTransferEncoding(const ViewerDocument* document, MessagePart* part, DWORD start, DWORD length) {
  UpperLine line;
  if (!CopyUpper(document, start, length, line)) return;
  if (line.view().find("BASE64") != std::string_view::npos) part->base64 = 1;
}
