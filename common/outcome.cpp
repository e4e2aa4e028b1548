// DescribeOutcome: the texts of the operations and reasons, in the order of their enums.
#include "common/outcome.h"

#include <cstdio>

namespace {

// There is no default case, so a compiler that checks switches over enums can point at an
// operation added without a text.
LPCSTR OperationText(MailOperation operation) {
  switch (operation) {
    case MailMarking: return "marking";
    case MailCopying: return "copying";
    case MailMoving: return "moving";
    case MailDeleting: return "deleting";
  }
  // Only a value outside the enum gets here; the empty text still gives the caller's %s a valid
  // string.
  return "";
}

// Each text is a clause that follows the colon in DescribeOutcome's line, where "it" is the
// message whose path was printed before, so a new text must read on from there.
LPCSTR ReasonText(OutcomeReason reason) {
  switch (reason) {
    case ReasonNone: return "";
    case ReasonAlreadyRead: return "its header says it is read already";
    case ReasonNoMark: return "its folder holds NoMark";
    case ReasonNothingChosen: return "nothing was chosen";
    case ReasonGone: return "the file is gone";
    case ReasonCannotOpen: return "it cannot be opened";
    case ReasonLink: return "it is a symbolic link";
    case ReasonSeveralNames: return "the file has several names (hard links)";
    case ReasonNotWritable: return "this user may not write it";
    case ReasonLocked: return "another program holds it locked; try again later";
    case ReasonEmpty: return "it is empty, perhaps still being delivered; try again later";
    case ReasonChanged: return "another program changed it meanwhile; try again";
    case ReasonLineFeedsOnly: return "its lines end with line feeds alone";
    case ReasonPathTooLong: return "a path is too long";
    case ReasonFolderNotWritable: return "its folder takes no new file";
    case ReasonWriteFailed: return "writing failed";
    case ReasonReplaceFailed: return "the marked form could not take its place";
    case ReasonNotRemovable: return "this user may not remove it from its folder";
    case ReasonTargetUnusable: return "the target folder cannot be used";
    case ReasonNoFreeNumber: return "no number of the target folder is free";
    case ReasonEmptyElsewhere: return "it is empty, perhaps still being delivered, and the target lies on another file system";
    case ReasonChangedCopyTakenBack: return "another program changed it while it was copied; the copy was removed again";
    case ReasonNotRemovedCopyTakenBack: return "it could not be removed after the copy; the copy was removed again";
    case ReasonInBothFolders: return "neither it nor its copy could be removed: it lies in both folders now";
    case ReasonNotDeleted: return "it could not be deleted";
  }
  return "";
}

}  // namespace

// The empty initializer zeroes the path field, so a null path leaves an empty string; snprintf
// cuts a longer path and still terminates it.
OutcomeReport ReportOf(MailOperation operation, const Outcome& outcome, LPCSTR path) {
  OutcomeReport report{operation, outcome, {}};
  if (path) std::snprintf(report.path, sizeof report.path, "%s", path);
  return report;
}

// For example, MailDeleting, OutcomeFailed, ReasonNotDeleted and error 5 with path /m/3 give
// "deleting /m/3 did nothing: it could not be deleted (error 5)". A size of 0 leaves the line
// untouched, without even a NUL.
void DescribeOutcome(const OutcomeReport& report, CHAR* line, size_t size) {
  if (size == 0) return;
  const Outcome& o = report.outcome;
  LPCSTR path = report.path;
  // The kind is tested first, so OutcomeDone reads "done" whatever its reason. ReasonInBothFolders
  // needs words of its own because a copy stayed behind; "did nothing" would be untrue there.
  LPCSTR what = o.kind == OutcomeDone ? "done" : o.reason == ReasonInBothFolders ? "ended as a copy" : "did nothing";
  // Error 0 means that no platform call gave a code, so the number is left out.
  if (o.error)
    std::snprintf(line, size, "%s %s %s: %s (error %lu)", OperationText(report.operation), path, what,
                  ReasonText(o.reason), static_cast<unsigned long>(o.error));
  else
    std::snprintf(line, size, "%s %s %s: %s", OperationText(report.operation), path, what, ReasonText(o.reason));
}
