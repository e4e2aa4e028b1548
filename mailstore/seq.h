// The sequence-number file "SEQ" of a mail folder: 4 bytes, least significant first, the
// number the next message stored into the folder receives, and the names made from it.
#pragma once

#include "common/common.h"

constexpr LONG LargestSeq = 2147483647;

enum SeqKind {
  SeqMissing,   // no entry named SEQ: the number is 1, and a new file may be made
  SeqFile,      // a regular file: its number (1 when it is not 4 bytes long or below 1)
  SeqReadOnly,  // a regular file this process may not write (another user's): its number, never written
  SeqUnusable,  // a link, a folder, a device, an unreadable file: read as 1, never written
};

// Whether a SEQ of that kind is written by the store.
constexpr bool SeqWritable(SeqKind kind) { return kind == SeqMissing || kind == SeqFile; }

struct SeqState {
  SeqKind kind;
  LONG number;
};

// What the entry at `seqPath` is and the number it gives. A link is not followed.
SeqState ReadSeqState(LPCSTR seqPath);
// The folder's number: 1 when the file cannot be read or does not hold exactly 4 bytes
// (a file of another length is no number this store wrote: its first 4 bytes would name
// messages at random), and when it holds a number below 1 (a file named 0 or with a sign
// would not be listed).
LONG ReadSeq(LPCSTR seqPath);
// The number that follows `number`; after the largest one the numbers start again at 1.
LONG FollowingSeq(LONG number);
// The file name for a number: its decimal text padded with "0" to eight characters.
Str255 MessageFileName(LONG number);
// The file name for the next message: MessageFileName(ReadSeq(seqPath)).
Str255 NextMessageName(LPCSTR seqPath);
// Replaces the file whole with exactly the 4 bytes of `number`: a temporary file beside
// it, flushed, then renamed over it, so that a crash leaves the old 4 bytes or the new.
// Only a missing entry or a regular file this process may write is written; a new one
// gets the mode new files of the folder get, a replaced one keeps its mode; a file that
// cannot be written is left as it is, unreported.
void WriteSeq(LPCSTR seqPath, LONG number);
// Stores the number that follows the file's number.
void AdvanceSeq(LPCSTR seqPath);
