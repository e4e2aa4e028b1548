// xr-host --import SOURCE --into FOLDER: every message of an mbox, a Maildir or an MH
// folder stored as a delivery stores it, in the source's order. Messages are written and
// flushed one by one and named in batches under one lock of the folder, with one flush of
// the folder and one update of SEQ per batch.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <new>
#include <vector>

#include "mail_in.h"
#include "mail_options.h"
#include "mail_sources.h"
#include "mail_target.h"
#include "mailstore/mailstore.h"

namespace xrhost {
namespace {

using Clock = std::chrono::steady_clock;

// Copies the messages of a mail source into a mail folder and reports the result. import finds and
// counts the source, opens the folder and lets read_messages push messages through store_form into
// an Importer. The Importer writes each to a file of its own and gives the collected files their
// names a batch at a time. finish has to follow the last add, or the last batch would stay
// unnamed. The first failure of the store is kept in the Importer and decides the exit status.
constexpr size_t BatchSize = 256;
constexpr auto BatchTime = std::chrono::milliseconds(500);
constexpr auto ProgressTime = std::chrono::seconds(1);
constexpr DWORD ImportPatience = 10000;

// Keeps the folder by reference, so the MailFolder must outlive it.
class Importer {
 public:
  Importer(const MailFolder& folder, size_t total)
      : m_folder(folder), m_total(total), m_start(Clock::now()), m_named_at(m_start), m_shown_at(m_start),
        m_terminal(::isatty(STDERR_FILENO)) {}

  // False once the store has refused a message; the status then says why.
  bool add(std::string message) {
    m_batch.emplace_back();
    Outcome written = WriteNewMessageFile(m_folder.path.c_str(), message, m_batch.back());
    if (written.kind != OutcomeDone) {
      m_batch.pop_back();
      // Recorded before name_batch, since fail keeps the first failure only. The messages written
      // earlier are still named, though add then returns false.
      fail(written);
      name_batch();
      return false;
    }
    // The 256th message fills a batch. With a slow source, a message that comes 500 ms or more
    // after the last naming closes the batch early.
    if (m_batch.size() >= BatchSize || Clock::now() - m_named_at >= BatchTime) return name_batch();
    return true;
  }

  bool finish() { return name_batch(); }
  void skipped() { ++m_skipped; }
  size_t stored() const { return m_stored; }
  size_t skipped_count() const { return m_skipped; }
  int status() const { return m_status; }
  const std::string& reason() const { return m_reason; }
  // Ends a progress line the terminal shows.
  void end_progress() {
    if (m_progress_shown && m_terminal) std::fputc('\n', stderr);
    m_progress_shown = false;
  }

 private:
  void fail(const Outcome& outcome) {
    // Later failures change neither the status nor the reason, so the report tells what stopped
    // the import first.
    if (m_status == MailStored) m_status = status_for_outcome(outcome, &m_reason);
  }

  bool name_batch() {
    Outcome outcome = Done();
    size_t named = NameNewMessageFiles(m_folder.path.c_str(), m_batch, ImportPatience, outcome);
    if (named < m_batch.size()) {
      fail(outcome);
      // Files are named from the front of the batch. If 200 of 256 get their names, entries 200 to
      // 255 count as not stored and their files are deleted.
      for (size_t i = named; i < m_batch.size(); ++i) DeleteFileA(m_batch[i].path);
    }
    m_stored += named;
    m_batch.clear();
    m_named_at = Clock::now();
    show_progress();
    // Looks at the kept status, not just at this batch: after a failed write it is false even when
    // all remaining files were named.
    return m_status == MailStored;
  }

  void show_progress() {
    Clock::time_point now = Clock::now();
    // Called only after a batch, so a line appears at most once a second and never between
    // batches.
    if (now - m_shown_at < ProgressTime) return;
    m_shown_at = now;
    m_progress_shown = true;
    double seconds = std::chrono::duration<double>(now - m_start).count();
    std::fprintf(stderr, "xr-host: %zu of %zu messages imported (%.0f a second)%s", m_stored, m_total,
                 seconds > 0 ? static_cast<double>(m_stored) / seconds : 0.0, m_terminal ? "\r" : "\n");
    std::fflush(stderr);
  }

  const MailFolder& m_folder;
  size_t m_total;
  Clock::time_point m_start, m_named_at, m_shown_at;
  bool m_terminal;
  bool m_progress_shown = false;
  std::vector<NewMessageFile> m_batch;
  size_t m_stored = 0, m_skipped = 0;
  int m_status = MailStored;
  std::string m_reason;
};

std::string plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The source must not be the folder it is imported into: that would only copy the
// folder into itself.
bool same_folder(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // Device and inode are compared, not the paths, so a symbolic link or another spelling of the
  // same folder is recognised.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int import(const MailCommand& command) {
  MailSource source;
  bool missing = false;
  std::string reason;
  if (!find_source(command.source, &source, &missing, &reason))
    return report_mail(missing ? MailNoInput : MailDataError, "cannot import " + command.source + ": " + reason);
  size_t total = 0;
  // Counting first gives the progress line its total and turns away a file that is no mbox before
  // the target folder is opened.
  if (!count_messages(source, &total, &reason))
    return report_mail(MailDataError, "cannot import " + command.source + ": " + reason);
  MailFolder folder;
  if (int status = open_mail_folder(command.base, command.folder, &folder)) return status;
  if (source.kind != SourceKind::mbox && same_folder(source.path, folder.path))
    return report_mail(MailUsage, "cannot import the folder " + folder.name + " into itself");

  Importer importer(folder, total);
  bool read = read_messages(
      source,
      [&importer, &command](std::string raw, ReadState state) {
        std::string message = store_form(std::move(raw), command.form);
        // Comes after store_form because marked_read looks for CR LF line ends.
        if (state == ReadState::read) message = marked_read(std::move(message));
        return importer.add(std::move(message));
      },
      [&importer](const std::string& where, const std::string& why) {
        // Otherwise the report would be written over the progress line, which ends in a bare CR on
        // a terminal.
        importer.end_progress();
        report_mail(MailNoInput, "cannot read " + where + " (" + why + "); skipped");
        importer.skipped();
      },
      &reason);
  // Needed also after a failed read: the messages collected until then are still stored and
  // counted in the summary.
  importer.finish();
  importer.end_progress();
  std::string summary = plural(importer.stored(), "message", "messages") + " imported into " + folder.name;
  if (importer.skipped_count()) summary += ", " + plural(importer.skipped_count(), "message", "messages") + " skipped";
  // Asked before read, which can be true although add stopped the reading.
  if (importer.status() != MailStored) {
    report_mail(importer.status(), "the import stopped: " + importer.reason());
    return report_mail(importer.status(), summary);
  }
  if (!read) {
    report_mail(MailNoInput, "cannot read " + command.source + " on: " + reason);
    return report_mail(MailNoInput, summary);
  }
  report_mail(MailStored, summary);
  // Skipped messages do not stop the import, but they do keep the exit status from being
  // MailStored.
  return importer.skipped_count() ? MailNoInput : MailStored;
}

}  // namespace

int run_import(const MailCommand& command) {
  try {
    return import(command);
  } catch (const std::bad_alloc&) {
    return report_mail(MailTemporary, "out of memory");
  }
}

}  // namespace xrhost
