// The rewritten form of a message file for read marking: its lines copied whole with CR LF
// ends and "Status: Read" inserted before the first empty line, the header's end.
#pragma once

#include "platform/win32.h"

enum StatusRewriteOutcome {
  StatusRewriteWritten,        // `copy` holds every line of the message and the status line
  StatusRewriteFailed,         // a read or a write failed; `copy` is incomplete
  StatusRewriteLineFeedsOnly,  // the file has line feeds and no CR: its lines cannot be told
  StatusRewriteAlreadyRead,    // a header line begins with "Status: R": the message is read; `copy` is incomplete
};

// Reads `message` from its current position to its end and writes the rewritten form into
// `copy`. A CR ends a line, and a line feed directly after it belongs to that line end;
// any other line feed is content and stays where it stands. A line that holds nothing but
// such line feeds is empty, as the summary reader sees it. The last line gets its CR LF
// too; when no line was empty the status line and an empty line follow it. A header line
// that the summary counts as a read mark (it begins with "STATUS: R", letters taken as
// capitals and line feeds left out, and goes on beyond it) ends the rewrite at once: a
// second status line would only lengthen the file.
StatusRewriteOutcome WriteWithStatusLine(HANDLE message, HANDLE copy);
