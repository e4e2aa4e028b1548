// WriteWithStatusLine: a block reader over the message, a buffered writer into the copy,
// and the line splitting between them, which holds back nothing but a count of line
// feeds, so lines of any length pass whole.
#include "mailstore/status_rewrite.h"

#include <cstring>
#include <string_view>

namespace {

constexpr BYTE CarriageReturn = 0x0D;
constexpr BYTE LineFeed = 0x0A;
constexpr DWORD BlockSize = 65536;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view StatusLine = "Status: Read\r\n";

struct BlockWriter {
  HANDLE file;
  DWORD count;
  BOOL failed;
  BYTE data[BlockSize];
};

void FlushBlock(BlockWriter& out) {
  DWORD written = 0;
  if (out.count && !out.failed && (!WriteFile(out.file, out.data, out.count, &written, nullptr) || written != out.count))
    out.failed = TRUE;
  out.count = 0;
}

void Put(BlockWriter& out, const BYTE* bytes, DWORD n) {
  // A run of a whole block or more goes out as it stands, without a copy into the block.
  if (n >= BlockSize && !out.failed) {
    FlushBlock(out);
    DWORD written = 0;
    if (!out.failed && (!WriteFile(out.file, bytes, n, &written, nullptr) || written != n)) out.failed = TRUE;
    return;
  }
  while (n && !out.failed) {
    if (out.count == BlockSize) FlushBlock(out);
    DWORD room = BlockSize - out.count;
    DWORD part = n < room ? n : room;
    std::memcpy(out.data + out.count, bytes, part);
    out.count += part;
    bytes += part;
    n -= part;
  }
}

void Put(BlockWriter& out, std::string_view text) {
  Put(out, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
}

void PutLineFeeds(BlockWriter& out, DWORD count) {
  BYTE feeds[64];
  std::memset(feeds, LineFeed, sizeof feeds);
  while (count) {
    DWORD part = count < sizeof feeds ? count : static_cast<DWORD>(sizeof feeds);
    Put(out, feeds, part);
    count -= part;
  }
}

// The read mark of a header line, as the summary recognises it; the line must go on
// beyond it.
constexpr std::string_view ReadMark = "STATUS: R";
constexpr DWORD ReadMarkTest = ReadMark.size() + 1;

struct Splitter {
  BlockWriter out;
  BOOL statusPending;
  BOOL alreadyRead;          // a header line is a read mark
  BYTE lineStart[ReadMarkTest];  // the current line's first bytes, line feeds left out
  DWORD lineStartLength;
  BOOL afterCarriageReturn;  // a line feed now completes the line end
  BOOL lineHasContent;       // the current line holds a byte other than a line feed
  DWORD heldLineFeeds;       // line feeds that began the current line, not yet written
  BOOL sawCarriageReturn;
  BOOL sawLineFeed;
};

void StartContent(Splitter& s) {
  PutLineFeeds(s.out, s.heldLineFeeds);
  s.heldLineFeeds = 0;
  s.lineHasContent = TRUE;
}

BOOL IsReadMark(const Splitter& s) {
  if (s.lineStartLength < ReadMarkTest) return FALSE;
  for (DWORD i = 0; i < ReadMark.size(); ++i) {
    BYTE c = s.lineStart[i];
    if (c >= 'a' && c <= 'z') c = static_cast<BYTE>(c - 'a' + 'A');
    if (c != static_cast<BYTE>(ReadMark[i])) return FALSE;
  }
  return TRUE;
}

void NoteLineStart(Splitter& s, const BYTE* bytes, DWORD n) {
  for (DWORD i = 0; i < n && s.lineStartLength < ReadMarkTest; ++i)
    if (bytes[i] != LineFeed) s.lineStart[s.lineStartLength++] = bytes[i];
}

void EndLine(Splitter& s) {
  if (s.statusPending && s.lineHasContent && IsReadMark(s)) s.alreadyRead = TRUE;
  s.lineStartLength = 0;
  if (!s.lineHasContent && s.statusPending) {
    Put(s.out, StatusLine);
    s.statusPending = FALSE;
  }
  StartContent(s);
  Put(s.out, LineEnd);
  s.lineHasContent = FALSE;
}

// The bytes up to the next CR (line feeds among them are content) go out in one piece.
DWORD TakeContent(Splitter& s, const BYTE* data, DWORD from, DWORD count) {
  DWORD end = from;
  while (end < count && data[end] != CarriageReturn) {
    if (data[end] == LineFeed) s.sawLineFeed = TRUE;
    ++end;
  }
  StartContent(s);
  NoteLineStart(s, data + from, end - from);
  Put(s.out, data + from, end - from);
  return end;
}

// Once the status line is out, the rest of the file passes as it is but for its line
// ends: a CR LF stays, a bare CR gets its LF. (This is what the splitting below yields
// then: line feeds that begin a line are written before the line's content or end, in
// their place.) So the bytes go out in runs up to the next bare CR, not line by line.
// Whether a CR that no LF follows stands before the last byte. One pass without an early
// exit, which the compiler runs over many bytes at a time: a block of a message with CR LF
// line ends holds a CR every line, so searching them one by one costs more than the copy.
BOOL HoldsBareCarriageReturn(const BYTE* data, DWORD count) {
  BYTE bare = 0;
  for (DWORD i = 0; i + 1 < count; ++i) bare |= (data[i] == CarriageReturn) & (data[i + 1] != LineFeed);
  return bare != 0;
}

void TakeRest(Splitter& s, const BYTE* data, DWORD i, DWORD count) {
  PutLineFeeds(s.out, s.heldLineFeeds);
  s.heldLineFeeds = 0;
  if (s.afterCarriageReturn && i < count && data[i] == LineFeed) ++i;
  s.afterCarriageReturn = FALSE;
  if (!HoldsBareCarriageReturn(data + i, count - i)) {
    Put(s.out, data + i, count - i);
    // A CR that ends the block gets its LF here; one that begins the next block is dropped.
    if (count > i && data[count - 1] == CarriageReturn) {
      Put(s.out, &LineFeed, 1);
      s.afterCarriageReturn = TRUE;
    }
    return;
  }
  DWORD run = i;
  while (i < count) {
    const void* found = std::memchr(data + i, CarriageReturn, count - i);
    if (!found) break;
    DWORD cr = static_cast<DWORD>(static_cast<const BYTE*>(found) - data);
    i = cr + 1;
    if (i < count && data[i] == LineFeed) {
      ++i;
      continue;
    }
    // A bare CR, or one that ends the block (its line feed, if any, is dropped there).
    Put(s.out, data + run, i - run);
    Put(s.out, &LineFeed, 1);
    s.afterCarriageReturn = i == count;
    run = i;
  }
  Put(s.out, data + run, count - run);
}

void TakeBlock(Splitter& s, const BYTE* data, DWORD count) {
  DWORD i = 0;
  while (i < count && !s.alreadyRead) {
    if (!s.statusPending) return TakeRest(s, data, i, count);
    BYTE b = data[i];
    BOOL completesLineEnd = s.afterCarriageReturn && b == LineFeed;
    s.afterCarriageReturn = FALSE;
    if (b == CarriageReturn) {
      s.sawCarriageReturn = TRUE;
      EndLine(s);
      s.afterCarriageReturn = TRUE;
      ++i;
    } else if (b == LineFeed && (completesLineEnd || !s.lineHasContent)) {
      s.sawLineFeed = TRUE;
      if (!completesLineEnd) ++s.heldLineFeeds;
      ++i;
    } else {
      i = TakeContent(s, data, i, count);
    }
  }
}

// The last line, then the status line when no line was empty.
void Finish(Splitter& s) {
  BOOL lastLineHasContent = s.lineHasContent;
  EndLine(s);
  if (lastLineHasContent && s.statusPending) {
    Put(s.out, StatusLine);
    Put(s.out, LineEnd);
    s.statusPending = FALSE;
  }
  FlushBlock(s.out);
}

}  // namespace

StatusRewriteOutcome WriteWithStatusLine(HANDLE message, HANDLE copy) {
  Splitter s{};
  BYTE block[BlockSize];
  s.out.file = copy;
  s.statusPending = TRUE;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(message, block, BlockSize, &read, nullptr)) return StatusRewriteFailed;
    if (read == 0) break;
    TakeBlock(s, block, read);
    if (s.alreadyRead) return StatusRewriteAlreadyRead;
    if (s.out.failed) return StatusRewriteFailed;
  }
  // The last line, which no CR ended, is a header line too while the status is pending.
  if (s.statusPending && s.lineHasContent && IsReadMark(s)) return StatusRewriteAlreadyRead;
  if (s.sawLineFeed && !s.sawCarriageReturn) return StatusRewriteLineFeedsOnly;
  Finish(s);
  return s.out.failed ? StatusRewriteFailed : StatusRewriteWritten;
}
