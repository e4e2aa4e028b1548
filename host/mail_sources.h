// The mailboxes --import reads: an mbox file (mboxo or mboxrd), a Maildir (cur/ and new/)
// or an MH folder (numbered files and .mh_sequences), each handed over message by message
// in the source's order. A source is only ever read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace xrhost {

enum class SourceKind { mbox, maildir, mh };

// What the source says about a message having been read.
enum class ReadState {
  as_it_says,  // nothing beyond the message's own header (an mbox keeps Status: lines)
  read,        // Maildir flag S; an MH message outside the unseen sequence
  unread,
};

struct MailSource {
  SourceKind kind = SourceKind::mbox;
  std::string path;
};

// Calls for each message: its bytes as the source holds them (an mbox message with its
// "From " line, its quoted ">From " lines unquoted) and what the source says of its
// reading. It answers false to stop.
using MessageSink = std::function<bool(std::string raw, ReadState state)>;
// Calls for a message that cannot be read, with the message's place and the reason; the
// reading goes on.
using SkipSink = std::function<void(const std::string& where, const std::string& reason)>;

// The kind of source at `path`: a regular file is an mbox, a folder with cur/ or new/ a
// Maildir, any other folder an MH folder. False, with the reason, when there is nothing
// to read there; `missing` is set when it cannot be read at all (else it is no mailbox).
bool find_source(const std::string& path, MailSource* source, bool* missing, std::string* reason);

// The number of messages the source holds now. False, with the reason, when it cannot be
// read or, for an mbox, does not begin with a "From " line.
bool count_messages(const MailSource& source, size_t* count, std::string* reason);

// Hands every message to `each`, in order; false, with the reason, when the source
// itself cannot be read on (an mbox read error). A message `each` refuses stops it, with
// true.
bool read_messages(const MailSource& source, const MessageSink& each, const SkipSink& skipped, std::string* reason);

// The splitting of an mbox, fed block by block: a message begins at a "From " line that
// is the first line or follows an empty line and carries a time (hh:mm), so a body line
// that begins with "From " by chance stays in its message; the empty line before it
// belongs to the file, not to the message; lines of ">From ", ">>From ", ... lose one ">".
class MboxSplitter {
 public:
  // `each` gets every whole message; with `count_only` it gets empty texts.
  MboxSplitter(std::function<bool(std::string)> each, bool count_only = false);
  // False once `each` has refused a message.
  bool feed(std::string_view bytes);
  bool finish();
  // False when the text did not begin with a "From " line (checked once some came).
  bool began_as_mbox() const { return m_seen_start; }
  bool started() const { return m_started; }

 private:
  bool line(std::string_view text);
  bool close_message();

  std::function<bool(std::string)> m_each;
  bool m_count_only;
  bool m_started = false;     // the first line has been seen
  bool m_seen_start = false;  // and it was a "From " line
  bool m_in_message = false;
  bool m_stopped = false;
  size_t m_last_empty = 0;    // the length of the last line when it was empty (1 or 2), else 0
  std::string m_partial;      // the start of a line that the next block ends
  std::string m_message;
};

}  // namespace xrhost
