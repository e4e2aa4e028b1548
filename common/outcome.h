// What an operation on the mail store came to: a kind, which alone decides what follows
// (a read flag, a list entry removed), and a reason, which the main window writes to the
// debug output when the operation left something undone. The user is told nothing of the
// store's failures, as before; the reason of each still reaches the one place that decides
// what is said.
#pragma once

#include <cstddef>

#include "common/vocabulary.h"
#include "platform/win32.h"

enum OutcomeKind : BYTE {
  OutcomeDone,      // what was asked for has happened, or had happened already
  OutcomeSkipped,   // nothing happened, as asked: nothing chosen, a folder that holds "NoMark"
  OutcomeDeferred,  // nothing happened; another program holds or is writing the file: later, perhaps
  OutcomeRefused,   // nothing happened; the file, or this user's rights, do not allow it
  OutcomeFailed,    // nothing happened; a step failed (its platform code in `error`)
};

enum OutcomeReason : BYTE {
  ReasonNone,
  ReasonAlreadyRead,        // the header holds a status line already (OutcomeDone)
  ReasonNoMark,             // the folder holds "NoMark"
  ReasonNothingChosen,      // no folder chosen, no message selected, the question not answered with OK
  ReasonGone,               // the message file is not there (any more)
  ReasonCannotOpen,         // it cannot be opened: no file, or not readable
  ReasonLink,               // a symbolic link
  ReasonSeveralNames,       // a file with several hard links
  ReasonNotWritable,        // this process may not write it
  ReasonLocked,             // another program holds its lock, or the folder's
  ReasonEmpty,              // 0 bytes: perhaps a message a delivering program has yet to write
  ReasonChanged,            // another program changed, replaced or moved it meanwhile
  ReasonLineFeedsOnly,      // lines ended by line feeds alone cannot be told apart
  ReasonPathTooLong,        // a path the fixed fields do not hold
  ReasonFolderNotWritable,  // no new file can be made beside the message
  ReasonWriteFailed,        // a write or a flush failed
  ReasonReplaceFailed,      // the marked form could not take the message's place
  ReasonNotRemovable,       // the message may not be removed from its folder (move, delete)
  ReasonTargetUnusable,     // the target folder cannot be opened or written
  ReasonNoFreeNumber,       // no number of the target folder could be taken
  ReasonEmptyElsewhere,     // an empty message that a move would have to copy to another file system
  ReasonChangedCopyTakenBack,     // the message changed while it was copied; the copy was removed again
  ReasonNotRemovedCopyTakenBack,  // the source could not be removed after the copy; the copy was removed again
  ReasonInBothFolders,      // neither the source nor the copy could be removed
  ReasonNotDeleted,         // the deletion itself failed
};

struct Outcome {
  OutcomeKind kind;
  OutcomeReason reason;
  DWORD error;  // the platform's code where a call failed; 0 otherwise
};

constexpr Outcome Done(OutcomeReason reason = ReasonNone) { return {OutcomeDone, reason, 0}; }
constexpr Outcome Undone(OutcomeKind kind, OutcomeReason reason, DWORD error = 0) { return {kind, reason, error}; }

// The operations whose outcomes reach the main window.
enum MailOperation : BYTE { MailMarking, MailCopying, MailMoving, MailDeleting };

// An outcome with the message it concerns, for the main window, which decides what is
// said of it (XRM_REPORTOUTCOME carries one from a pane).
struct OutcomeReport {
  MailOperation operation;
  Outcome outcome;
  CHAR path[MessagePathSize];  // NUL-terminated; empty when no message was concerned
};

// A report of `outcome` for the message at `path` (cut to the field when it is longer).
OutcomeReport ReportOf(MailOperation operation, const Outcome& outcome, LPCSTR path);

// One line on what was left undone and why ("moving /m/eingang/00000003 did nothing: it may
// not be removed from its folder"), for the debug output.
void DescribeOutcome(const OutcomeReport& report, CHAR* line, size_t size);
