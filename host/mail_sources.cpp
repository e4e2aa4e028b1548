// The mbox splitter, the Maildir and MH listings and the reading of their messages.
//
//   1. mbox: MboxSplitter and the reading of the file in blocks
//   2. Maildir: cur/ and new/, ordered by delivery time, the S flag
//   3. MH: numbered files and the unseen sequence of .mh_sequences
//   4. the source's kind and the entry points
#include "mail_sources.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "mail_files.h"

namespace xrhost {
namespace {

// Finds out what kind of source a path is and hands its messages on one by one. find_source
// settles the kind, and count_messages and read_messages both go by it. An mbox is read in blocks
// by split_mbox into an MboxSplitter, which joins the blocks into lines and the lines into
// messages. A Maildir or MH folder is first listed and sorted as FileEntry records, and its files
// are then read whole. A sink that returns false ends the reading without making it an error.
constexpr std::string_view Envelope = "From ";
constexpr size_t BlockSize = 1 << 20;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- 1 mbox

size_t empty_line_length(std::string_view line) {
  // The length is returned, not just a yes, because close_message cuts that many bytes off the
  // message's end.
  if (line == "\n") return 1;
  if (line == "\r\n") return 2;
  return 0;
}

// An envelope line carries the time of its delivery: a digit, ':' and two digits.
bool carries_time(std::string_view line) {
  // "From ann Mon 09:30" passes at the ":" between 9 and 30. The bounds leave one character before
  // the colon and two after it.
  for (size_t i = 1; i + 2 < line.size(); ++i)
    if (line[i] == ':' && is_digit(line[i - 1]) && is_digit(line[i + 1]) && is_digit(line[i + 2])) return true;
  return false;
}

// ">From ", ">>From ", ...: the quoting of mboxo and mboxrd.
bool quoted_envelope(std::string_view line) {
  // ">From " has one quote and passes; a plain "From " has none and fails, as does a line of
  // nothing but ">".
  size_t quotes = line.find_first_not_of('>');
  return quotes != std::string_view::npos && quotes > 0 && line.substr(quotes).starts_with(Envelope);
}

}  // namespace

MboxSplitter::MboxSplitter(std::function<bool(std::string)> each, bool count_only)
    : m_each(std::move(each)), m_count_only(count_only) {}

bool MboxSplitter::close_message() {
  // Before the first envelope there is nothing to hand on, which is no failure.
  if (!m_in_message) return true;
  m_in_message = false;
  // The empty line before the next envelope, or at the file's end, is the mbox's own.
  if (m_last_empty && m_message.size() >= m_last_empty) m_message.resize(m_message.size() - m_last_empty);
  std::string message;
  // The swap hands the text over without a copy and leaves m_message empty for the next message.
  message.swap(m_message);
  // One refusal is final: feed takes no further lines once m_stopped is set.
  if (!m_each(std::move(message))) m_stopped = true;
  return !m_stopped;
}

bool MboxSplitter::line(std::string_view text) {
  bool first = !m_started;
  m_started = true;
  // The first line needs only the prefix. Later an empty line must come before it and the line
  // must carry a time, so a paragraph that begins "From here on" stays text.
  if (text.starts_with(Envelope) && (first || (m_last_empty && carries_time(text)))) {
    if (first) m_seen_start = true;
    // The message before ends only now that the next envelope is seen; the last one is closed by
    // finish.
    if (!close_message()) return false;
    m_in_message = true;
  } else if (first) {
    return false;  // no mbox: nothing is handed on
  }
  if (!m_count_only) {
    // Takes off one level of quoting: ">>From " becomes ">From ", and ">From " becomes "From ".
    if (quoted_envelope(text)) text.remove_prefix(1);
    m_message.append(text);
  }
  // Kept for the next line, which needs it to tell an envelope and to cut the mbox's own empty
  // line.
  m_last_empty = empty_line_length(text);
  return true;
}

bool MboxSplitter::feed(std::string_view bytes) {
  while (!bytes.empty() && !m_stopped) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      // The block ends inside a line, so the piece waits for the rest. "Fro" at the end of one
      // block and "m ann" in the next reach line() as one.
      m_partial.append(bytes);
      return true;
    }
    std::string_view whole = bytes.substr(0, end + 1);
    bytes.remove_prefix(end + 1);
    bool ok;
    if (m_partial.empty()) {
      ok = line(whole);
    } else {
      m_partial.append(whole);
      std::string joined;
      // m_partial has to be empty before the next line, or this one would be put in front of it
      // again.
      joined.swap(m_partial);
      ok = line(joined);
    }
    if (!ok) return false;
  }
  return !m_stopped;
}

// To be called once after the last feed: it hands on a last line without a line feed, then closes
// the last message.
bool MboxSplitter::finish() {
  if (!m_partial.empty()) {
    std::string last;
    last.swap(m_partial);
    if (!line(last)) return false;
  }
  return close_message();
}

namespace {

// Reads the file in blocks into the splitter; false, with the reason, on a read error or
// a file that is no mbox.
bool split_mbox(const std::string& path, MboxSplitter& splitter, std::string* reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  std::unique_ptr<char[]> block(new char[BlockSize]);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, block.get(), BlockSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *reason = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) {
      // False can also mean that the sink wanted no more; in a file that began as an mbox this is
      // not an error.
      ok = splitter.finish() || splitter.began_as_mbox();
      break;
    }
    if (!splitter.feed(std::string_view(block.get(), static_cast<size_t>(n)))) {
      ok = splitter.began_as_mbox();
      break;
    }
  }
  ::close(fd);
  if (splitter.started() && !splitter.began_as_mbox()) {
    *reason = "it does not begin with a \"From \" line";
    ok = false;
  }
  return ok;
}

// ---------------------------------------------------------------- 2 Maildir

struct FileEntry {
  std::string path;
  std::string name;
  unsigned long long order = 0;  // Maildir: the delivery time; MH: the number
  ReadState state = ReadState::unread;
};

bool is_regular(const std::string& folder, const dirent* entry) {
  if (entry->d_type == DT_REG) return true;
  // Some file systems do not tell the type, and a link does not tell its target's, so only these
  // cost a stat, which follows the link.
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st {};
  return ::stat((folder + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names of the regular files of a folder that `wanted` takes; false when it cannot
// be listed.
template <typename Wanted>
bool list_files(const std::string& folder, Wanted wanted, std::vector<FileEntry>* out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    // The leading dot rules out "." and ".." as well as .mh_sequences.
    if (entry->d_name[0] == '.' || !is_regular(folder, entry)) continue;
    // Folder and name are simply joined, so the folder must end in "/".
    FileEntry file{folder + entry->d_name, entry->d_name};
    // wanted gets the entry by reference and may fill in its order and state before it is stored.
    if (wanted(file)) out->push_back(std::move(file));
  }
  ::closedir(dir);
  return true;
}

unsigned long long leading_number(std::string_view name) {
  unsigned long long n = 0;
  // At most 19 digits are read, since any 19-digit number fits in 64 bits while 20 digits may
  // overflow. A name without leading digits gives 0.
  for (size_t i = 0; i < name.size() && is_digit(name[i]) && i < 19; ++i) n = n * 10 + static_cast<unsigned>(name[i] - '0');
  return n;
}

// The flags after ":2," in a name of cur/; S is seen.
bool maildir_seen(std::string_view name) {
  size_t info = name.rfind(':');
  if (info == std::string_view::npos || !name.substr(info + 1).starts_with("2,")) return false;
  // In "1000.a:2,RS" info is the place of the colon, and info + 3 skips ":2," so that only "RS" is
  // searched.
  return name.substr(info + 3).find('S') != std::string_view::npos;
}

bool list_maildir(const std::string& path, std::vector<FileEntry>* files, std::string* reason) {
  bool listed = false;
  for (const char* sub : {"cur/", "new/"}) {
    bool in_cur = sub[0] == 'c';
    // One readable folder of the two is enough; the operator does not short-circuit, so new/ is
    // listed even when cur/ was.
    listed |= list_files(path + sub, [&](FileEntry& file) {
      file.order = leading_number(file.name);
      file.state = in_cur && maildir_seen(file.name) ? ReadState::read : ReadState::unread;
      return true;
    }, files);
  }
  if (!listed) {
    *reason = "neither cur/ nor new/ can be read";
    return false;
  }
  // Mixes the files of cur/ and new/ into one order; the name settles equal times, so that the
  // result does not depend on the listing.
  std::sort(files->begin(), files->end(), [](const FileEntry& a, const FileEntry& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  return true;
}

// ---------------------------------------------------------------- 3 MH

bool is_mh_number(std::string_view name) {
  // Accepts "12", but not "12a", "0" or a name of more than ten digits.
  return !name.empty() && name.size() <= 10 && std::all_of(name.begin(), name.end(), is_digit) &&
         leading_number(name) > 0;
}

// The numbers of the "unseen" sequence: "unseen: 1-3 7 9-12", its list perhaps folded onto
// lines that begin with a blank.
std::set<unsigned long long> unseen_numbers(const std::string& folder) {
  std::set<unsigned long long> unseen;
  std::string text, reason;
  // Without a readable sequences file the set is empty, and list_mh then takes all messages as
  // read.
  if (!read_whole_file(folder + ".mh_sequences", &text, &reason)) return unseen;
  std::string list;
  bool in_unseen = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // For a last line without a line feed this lies past the end of the text and ends the loop.
    at = end + 1;
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      // A folded line belongs to the sequence above it. The added blank keeps numbers apart: "1-3"
      // and a following "7" become "1-3 7".
      if (in_unseen) list.append(" ").append(line);
      continue;
    }
    in_unseen = line.starts_with("unseen:");
    if (in_unseen) list.append(" ").append(line.substr(7));
  }
  for (size_t i = 0; i < list.size();) {
    if (!is_digit(list[i])) {
      ++i;
      continue;
    }
    // In "1-3 7" the first round adds 1, 2 and 3, the next one 7.
    unsigned long long first = leading_number(std::string_view(list).substr(i)), last = first;
    while (i < list.size() && is_digit(list[i])) ++i;
    // Only a "-" with a digit right after it makes a range; "5-" counts as 5 alone.
    if (i + 1 < list.size() && list[i] == '-' && is_digit(list[i + 1])) {
      last = leading_number(std::string_view(list).substr(i + 1));
      for (++i; i < list.size() && is_digit(list[i]); ++i) {
      }
    }
    // A range adds at most 10000000 numbers, however large its end, and a backward one such as
    // "9-3" adds none.
    for (unsigned long long n = first; n <= last && n - first < 10000000; ++n) unseen.insert(n);
  }
  return unseen;
}

bool list_mh(const std::string& path, std::vector<FileEntry>* files, std::string* reason) {
  std::set<unsigned long long> unseen = unseen_numbers(path);
  bool listed = list_files(path, [&](FileEntry& file) {
    if (!is_mh_number(file.name)) return false;
    file.order = leading_number(file.name);
    file.state = unseen.count(file.order) ? ReadState::unread : ReadState::read;
    return true;
  }, files);
  if (!listed) {
    *reason = std::strerror(errno);
    return false;
  }
  // Sorted by value, since by name "10" would come before "9".
  std::sort(files->begin(), files->end(), [](const FileEntry& a, const FileEntry& b) { return a.order < b.order; });
  return true;
}

bool list_folder_source(const MailSource& source, std::vector<FileEntry>* files, std::string* reason) {
  return source.kind == SourceKind::maildir ? list_maildir(source.path, files, reason)
                                            : list_mh(source.path, files, reason);
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------- 4 kind and entry points

bool find_source(const std::string& path, MailSource* source, bool* missing, std::string* reason) {
  *missing = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    *missing = true;
    *reason = std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    *source = {SourceKind::mbox, path};
    return true;
  }
  if (!S_ISDIR(st.st_mode)) {
    *reason = "it is neither a file nor a folder";
    return false;
  }
  // The listings and .mh_sequences are reached by appending to this path, so the slash must be
  // there.
  std::string folder = path.ends_with('/') ? path : path + "/";
  // Either folder is enough, as it is for list_maildir. A folder with neither is taken as MH
  // without a look at its files.
  if (is_folder(folder + "cur") || is_folder(folder + "new")) {
    *source = {SourceKind::maildir, folder};
    return true;
  }
  *source = {SourceKind::mh, folder};
  return true;
}

bool count_messages(const MailSource& source, size_t* count, std::string* reason) {
  *count = 0;
  if (source.kind == SourceKind::mbox) {
    // In counting mode the splitter gathers no text, so the strings are empty; the comma
    // expression counts one and returns true to go on.
    MboxSplitter counter([count](std::string) { return ++*count, true; }, true);
    return split_mbox(source.path, counter, reason);
  }
  std::vector<FileEntry> files;
  // Files are counted without being opened, so the total includes those that read_messages may
  // later skip.
  if (!list_folder_source(source, &files, reason)) return false;
  *count = files.size();
  return true;
}

bool read_messages(const MailSource& source, const MessageSink& each, const SkipSink& skipped, std::string* reason) {
  if (source.kind == SourceKind::mbox) {
    // An mbox keeps no read state outside its messages, so the sink is told to leave that to their
    // own header lines.
    MboxSplitter splitter([&each](std::string message) { return each(std::move(message), ReadState::as_it_says); });
    return split_mbox(source.path, splitter, reason);
  }
  std::vector<FileEntry> files;
  if (!list_folder_source(source, &files, reason)) return false;
  for (const FileEntry& file : files) {
    std::string bytes, why;
    if (!read_whole_file(file.path, &bytes, &why)) {
      // One unreadable file does not end the reading; the caller is told of it and the next one
      // follows.
      skipped(file.path, why);
      continue;
    }
    // The result is still true after this break: the sink knows why it refused, and false is left
    // for a source that cannot be read.
    if (!each(std::move(bytes), file.state)) break;
  }
  return true;
}

}  // namespace xrhost
