// ReportOutcome: the one place that decides what is said of an operation on the mail
// store. The user is told nothing: the store's failures are silent, as they always were,
// and a message left unread or a command that did nothing shows as such in the list. What
// was left undone and why goes to the platform's debug output, one line each, so that a
// user who starts the program from a terminal can see it there.
#include "mainwin/main_window.h"

namespace {

constexpr size_t ReportLineSize = 512;

// Done, or nothing done because nothing was asked for: nothing to say.
bool WorthSaying(const Outcome& outcome) { return outcome.kind != OutcomeDone && outcome.kind != OutcomeSkipped; }

}  // namespace

void ReportOutcome(const OutcomeReport& report) {
  if (!WorthSaying(report.outcome)) return;
  CHAR line[ReportLineSize];
  DescribeOutcome(report, line, sizeof line);
  OutputDebugStringA(line);
}
