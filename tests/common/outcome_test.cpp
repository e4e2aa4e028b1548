// DescribeOutcome: the one line the debug output gets for an outcome, and ReportOf, which
// keeps the message's path with it.
#include <string>

#include <gtest/gtest.h>

#include "common/outcome.h"

namespace {

// Sends each case through ReportOf and DescribeOutcome and compares the finished line. The size
// passed may be smaller than the real buffer, which lets a test watch the cut, but must not exceed
// its 512 bytes.
std::string described(MailOperation operation, const Outcome& outcome, const char* path, size_t size = 512) {
  // The known text shows whether anything was written at all: with size 0 it must come back.
  CHAR line[512] = "untouched";
  DescribeOutcome(ReportOf(operation, outcome, path), line, size);
  return line;
}

// The error number appears only where one was given: ERROR_DISK_FULL ends in "(error 112)", while
// the deferred rows end without a number.
TEST(Outcome, EachLineSaysWhatWasLeftUndoneAndWhy) {
  struct Row {
    MailOperation operation;
    Outcome outcome;
    const char* line;
  } rows[] = {
      {MailMoving, Undone(OutcomeRefused, ReasonNotRemovable, ERROR_ACCESS_DENIED),
       "moving /m/eingang/00000003 did nothing: this user may not remove it from its folder (error 5)"},
      {MailMarking, Undone(OutcomeDeferred, ReasonLocked),
       "marking /m/eingang/00000003 did nothing: another program holds it locked; try again later"},
      {MailCopying, Undone(OutcomeFailed, ReasonWriteFailed, ERROR_DISK_FULL),
       "copying /m/eingang/00000003 did nothing: writing failed (error 112)"},
      {MailMoving, Undone(OutcomeFailed, ReasonInBothFolders, ERROR_ACCESS_DENIED),
       "moving /m/eingang/00000003 ended as a copy: neither it nor its copy could be removed: it lies in both "
       "folders now (error 5)"},
      {MailDeleting, Undone(OutcomeDeferred, ReasonChanged),
       "deleting /m/eingang/00000003 did nothing: another program changed it meanwhile; try again"},
  };
  for (const Row& row : rows) EXPECT_EQ(described(row.operation, row.outcome, "/m/eingang/00000003"), row.line);
}

TEST(Outcome, ALongPathIsKeptToTheRecordsFieldAndTheLineToItsBuffer) {
  const std::string longPath(300, 'p');
  OutcomeReport report = ReportOf(MailMarking, Undone(OutcomeDeferred, ReasonEmpty), longPath.c_str());
  // One byte of the field belongs to the terminating NUL.
  EXPECT_EQ(std::string(report.path), longPath.substr(0, MessagePathSize - 1));
  EXPECT_EQ(std::string(ReportOf(MailMarking, Done(), nullptr).path), "");
  // Twelve bytes hold 11 characters and the NUL, so the line ends after "marking /m/".
  EXPECT_EQ(described(MailMarking, Undone(OutcomeDeferred, ReasonLocked), "/m/1", 12), "marking /m/");
  EXPECT_EQ(described(MailMarking, Undone(OutcomeDeferred, ReasonLocked), "/m/1", 0), "untouched");
}

}  // namespace
