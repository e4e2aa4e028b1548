// The demo store as committed: its generator writes exactly these bytes, and it has what
// the message centre shows off and what the store's format demands (numbered files with
// CR LF line ends, a SEQ one past the highest number, Windows-1252 text).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spawn.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using xrtest::read_file;

// These tests read the committed demo folder and change nothing in it. One runs the generator in a
// temporary folder and compares the two trees; the others walk the mail folders, split each
// message into header and body, and check line ends, fields, numbering and encoding. The small
// helpers above the tests do the parsing on raw bytes, so a wrong line end or a wrong code page
// shows up as it is stored.
const std::string demo = std::string(XR_SOURCE_DIR) + "/demo/";

// Maps each regular file's path below root to its bytes. Folders are not entered, so an empty one
// makes no difference to a comparison.
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = read_file(entry.path().string());
  return files;
}

std::string find_in_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // The bound is <= so that an empty last entry is still looked at. With "/usr/bin:/bin", 13
  // characters long, start goes 0, 9 and then 14, which ends the loop.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry leaves just the program name, which is looked up in the current folder.
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    // This follows symbolic links, and python3 is often one.
    if (fs::is_regular_file(candidate)) return candidate.string();
    start = end + 1;
  }
  return {};
}

TEST(DemoStore, IsExactlyWhatItsGeneratorWrites) {
  std::string python = find_in_path("python3");
  if (python.empty()) GTEST_SKIP() << "no python3";
  xrtest::TempDir dir;
  std::string copy = dir.folder("demo");
  // Only the generator is copied, so every other file in the copy must have been written by the
  // run.
  fs::copy_file(demo + "make_demo.py", copy + "make_demo.py");
  xrtest::RunResult r = xrtest::run_program(python, {copy + "make_demo.py"}, {}, dir.path(), 60);
  ASSERT_EQ(r.status, 0) << r.err;
  // The comparison works both ways: a file the generator no longer writes fails it, and so does a
  // stray file in the committed folder.
  EXPECT_EQ(tree(copy), tree(demo));
}

bool is_message_name(const std::string& name) {
  return name.size() == 8 && name.find_first_not_of("0123456789") == std::string::npos;
}

// Every CR is followed by LF and every LF preceded by CR, and the file ends with both.
bool crlf_only(const std::string& bytes) {
  // Both directions are needed: "a\r\n\n" has no bad CR, but its last LF follows another LF.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  // An empty file fails here, as it has no closing line end.
  return bytes.ends_with("\r\n");
}

// The text of a header field, from header lines that begin with CR LF.
std::string field_text(const std::string& lines, const std::string& field) {
  // Searching with the CR LF in front matches only at the start of a line; otherwise "To: " would
  // also be found inside "Reply-To: ".
  size_t at = lines.find("\r\n" + field);
  if (at == std::string::npos) return {};
  size_t start = at + 2 + field.size();
  // If no CR LF follows, the length is larger than what is left and substr returns the rest of the
  // text.
  return lines.substr(start, lines.find("\r\n", start) - start);
}

// Dates carry their weekday, which the message list leaves out.
bool starts_with_weekday(const std::string& date) {
  for (const char* day : {"Mon, ", "Tue, ", "Wed, ", "Thu, ", "Fri, ", "Sat, ", "Sun, "})
    if (date.starts_with(day)) return true;
  return false;
}

// Keeps the CR LF that ends the last field and drops the blank line: "A: b\r\n\r\nText" gives "A:
// b\r\n". The message must contain a blank line.
std::string header_of(const std::string& message) { return message.substr(0, message.find("\r\n\r\n") + 2); }

// Reads SEQ as four bytes, lowest first, so 02 00 00 00 is 2. Any other size gives -1, which can
// never equal highest + 1.
int32_t seq_of(const std::string& folder) {
  std::string bytes = read_file(folder + "SEQ");
  if (bytes.size() != 4) return -1;
  uint32_t v = 0;
  // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended over the bytes
  // already gathered.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[i]);
  return static_cast<int32_t>(v);
}

TEST(DemoStore, EachFolderHoldsNumberedMessagesAndTheNextNumber) {
  std::vector<std::string> folders;
  for (const auto& e : fs::directory_iterator(demo + "mail"))
    if (e.is_directory()) folders.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(folders.begin(), folders.end());
  ASSERT_EQ(folders, (std::vector<std::string>{"Eingang", "Gesendet", "Rundspruch"}));
  for (const std::string& name : folders) {
    std::string folder = demo + "mail/" + name + "/";
    int highest = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string file = e.path().filename().string();
      // These two are the only names allowed beside numbered messages; any other file stops the
      // test.
      if (file == "SEQ" || file == "NoMark") continue;
      ASSERT_TRUE(is_message_name(file)) << name << "/" << file;
      // Leading zeros do not matter to atoi, so "00000012" counts as 12, and eight digits always
      // fit an int.
      highest = std::max(highest, std::atoi(file.c_str()));
      std::string bytes = read_file(e.path().string());
      EXPECT_TRUE(crlf_only(bytes)) << name << "/" << file;
      // Stops the test before header_of is used on a message without a blank line.
      ASSERT_NE(bytes.find("\r\n\r\n"), std::string::npos) << name << "/" << file;
      // The CR LF put in front lets the first header line be found by the same search as the
      // others.
      std::string lines = "\r\n" + header_of(bytes);
      for (const char* field : {"From: ", "To: ", "Subject: ", "Date: ", "Message-ID: "})
        EXPECT_NE(lines.find(std::string("\r\n") + field), std::string::npos) << name << "/" << file << " lacks " << field;
      EXPECT_TRUE(starts_with_weekday(field_text(lines, "Date: "))) << name << "/" << file;
    }
    // For a folder without messages highest stays 0, and SEQ would have to be 1.
    EXPECT_EQ(seq_of(folder), highest + 1) << name;
  }
}

TEST(DemoStore, ShowsWhatTheMessageCentreCanDo) {
  std::string inbox = demo + "mail/Eingang/";
  std::map<std::string, std::string> messages;
  for (const auto& e : fs::directory_iterator(inbox)) messages[e.path().filename().string()] = read_file(e.path().string());
  int read = 0, unread = 0;
  bool reply_to = false, quoted_name = false, multipart = false, long_line = false, reply = false;
  for (const auto& [name, bytes] : messages) {
    // SEQ was read into the map as well and is passed over here.
    if (!is_message_name(name)) continue;
    std::string header = header_of(bytes);
    (header.find("\r\nStatus: Read\r\n") != std::string::npos ? read : unread)++;
    reply_to |= header.find("\r\nReply-To: ") != std::string::npos;
    // This counts only when From is the first header line, as the test looks at the very start of
    // the header.
    quoted_name |= header.starts_with("From: \"") && header.find("\" <") != std::string::npos;
    reply |= header.find("\r\nSubject: Re: ") != std::string::npos;
    // Both marks must be in the same message: the multipart type in its header and a base64 part
    // anywhere in its bytes.
    multipart |= header.find("Content-Type: multipart/mixed; boundary=\"") != std::string::npos &&
                 bytes.find("Content-Transfer-Encoding: base64") != std::string::npos;
    // Goes through all lines of header and body; one line of more than 500 bytes between its line
    // ends is enough.
    for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      long_line |= end - start > 500;
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(unread, 0);
  EXPECT_TRUE(reply_to);
  EXPECT_TRUE(quoted_name);
  EXPECT_TRUE(reply);
  EXPECT_TRUE(multipart);
  EXPECT_TRUE(long_line);
  // The store has to show a folder with the NoMark file and one without it.
  EXPECT_TRUE(fs::exists(demo + "mail/Rundspruch/NoMark"));
  EXPECT_FALSE(fs::exists(demo + "mail/Eingang/NoMark"));
}

TEST(DemoStore, TheProfileFilesAreTheHostsAndInWindows1252) {
  EXPECT_EQ(read_file(demo + "mail.ini"), "[POP]\r\nm=mail\r\n");
  EXPECT_EQ(read_file(demo + "texts.ini"),
            "[N]\r\nA=In Ordner kopieren\r\nB=In Ordner verschieben\r\nC=Nachricht wirklich l\xF6schen?\r\n");
  EXPECT_FALSE(fs::exists(demo + "xr.ini")) << "the first opening shows the defaults";
  std::string all;
  for (const auto& [name, bytes] : tree(demo + "mail")) all += bytes;
  for (const char* letter : {"\xE4", "\xF6", "\xFC", "\xDF"}) EXPECT_NE(all.find(letter), std::string::npos) << letter;
  // In UTF-8 all four of these letters begin with the byte C3, so a single one saved in the wrong
  // encoding is found here.
  EXPECT_EQ(all.find("\xC3"), std::string::npos) << "UTF-8 umlauts";
}

}  // namespace
