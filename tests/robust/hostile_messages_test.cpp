// Hostile message files on the real panes: empty, every byte value, NUL bytes, lines of a
// mebibyte with and without blanks, no empty line, boundaries at and past the length the
// loading examines, thousands of parts, messages of 64 MiB and past 4 GiB. Each is
// listed, shown under several switches, painted and marked; its summary, its marked file
// and the viewer's document must be what the rules give.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "robust/oracles/document_rules.h"
#include "robust/oracles/marked_file.h"
#include "robust/oracles/summary_rules.h"
#include "store_windows.h"
#include "timing.h"

namespace {

using namespace std::string_literals;

constexpr size_t MiB = 1 << 20;

struct HostileMessage {
  const char* label;
  std::string bytes;
  int parts;          // the parts the viewer must cut it into; 0: not checked
  bool everyPosition; // paint at every scroll position, else at a few
};

std::string AllBytes(int from = 0) {
  std::string s;
  for (int b = from; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

std::string AllBytesBut(char left) {
  std::string s = AllBytes();
  s.erase(static_cast<size_t>(static_cast<unsigned char>(left)), 1);
  return s;
}

std::string Repeated(std::string_view piece, size_t size) {
  std::string s;
  s.reserve(size + piece.size());
  while (s.size() < size) s += piece;
  return s;
}

// A multipart message: its boundary, `parts` parts, every other one base64.
std::string Multipart(const std::string& boundary, int parts) {
  std::string s = "Subject: parts\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\npreamble\r\n";
  for (int i = 0; i < parts; ++i) {
    s += "--" + boundary + "\r\n";
    s += i % 2 ? "Content-Transfer-Encoding: base64\r\n\r\nSGFsbG8=\r\n" : "Content-Type: text/plain\r\n\r\ntext\r\n";
  }
  return s + "--" + boundary + "--\r\nepilogue\r\n";
}

// The first bytes of a file too large to read whole.
std::string Prefix(const std::string& path, size_t n) {
  std::string bytes(n, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

int PartCount(const ViewerDocument* document) {
  int n = 0;
  for (const MessagePart* part = document->parts; part; part = part->next) ++n;
  return n;
}

class HostileMessageTest : public xrtest::StoreWindowsTest {
 protected:
  // Lists a folder that holds only this message: it is shown and marked as the first
  // unread one. Then it is shown again under other switches.
  void check_message(const HostileMessage& m) {
    SCOPED_TRACE(m.label);
    const std::string folder = store.folder("hostile");
    const std::string path = store.message(folder, "00000001", m.bytes);
    list_folder("hostile");
    ASSERT_EQ(count(), 1);
    const MessageItem* entry = item(0);
    const oracle::Summary expected = oracle::ExpectedSummary(m.bytes);
    EXPECT_EQ(entry->subject, oracle::AsField(expected.subject));
    EXPECT_EQ(entry->from, oracle::AsField(expected.from));
    EXPECT_EQ(entry->replyTo, oracle::AsField(expected.replyTo));
    EXPECT_EQ(entry->date, oracle::AsField(expected.date));
    EXPECT_EQ(entry->size, m.bytes.size());
    const std::optional<std::string> marked = oracle::ExpectedMarkedFile(m.bytes);
    const std::string onDisk = xrtest::read_file(path);
    EXPECT_TRUE(onDisk == marked.value_or(m.bytes)) << "the message file is not the original with its status line";
    EXPECT_EQ(entry->read, oracle::ExpectedReadAfterMarking(m.bytes) ? 1 : 0);
    for (DWORD flags : {0u, 1u, 2u, 5u, 7u}) {
      show_with_flags(0, flags);
      EXPECT_EQ(oracle::DocumentFault(document(), onDisk), "") << "flags " << flags;
      if (m.parts) {
        EXPECT_EQ(PartCount(document()), m.parts) << "flags " << flags;
      }
      EXPECT_EQ(m.everyPosition ? oracle::PaintEveryPosition(viewer) : oracle::PaintSampledPositions(viewer), "")
          << "flags " << flags;
    }
    EXPECT_TRUE(xrtest::read_file(path) == onDisk) << "showing a read message changed its file";
  }
};

TEST_F(HostileMessageTest, OddBytesAndOddShapes) {
  const HostileMessage cases[] = {
      {"0 bytes", "", 0, true},
      {"every byte value in header lines and the body",
       "Subject: " + AllBytesBut('\r') + "\r\nFrom: \"" + AllBytes(1) + "\r\nDate: " + AllBytes() + "\r\n\r\n" +
           AllBytes() + AllBytes() + "\r\n" + AllBytes(),
       0, true},
      {"NUL bytes everywhere", "\0Subject: \0\r\nFrom: a\0b\r\n\0\r\n\r\n\0\0\0\r\n\0"s, 0, true},
      {"only NUL bytes", std::string(5000, '\0'), 1, true},
      {"only line feeds", std::string(3000, '\n'), 1, true},
      {"only CRs", std::string(1000, '\r'), 1, true},
      {"header without an empty line, ending with a line end", "Subject: s\r\nFrom: f\r\nDate: Mon, 1\r\n", 1, true},
      {"header without an empty line and without a line end", "Subject: s\r\nFrom: f\r\nX: no end", 1, true},
      {"bare CR line ends", "Subject: s\rFrom: f\r\rbody\rmore", 1, true},
      {"line feeds inside lines", "Subject: a\nb\r\n\n\r\nbody\nwith\nfeeds\r\n", 1, true},
  };
  for (const HostileMessage& m : cases) check_message(m);
}

TEST_F(HostileMessageTest, LinesOfAMebibyte) {
  xrtest::Stopwatch clock("lines of 1 MiB");
  const HostileMessage cases[] = {
      {"without blanks, in the body", "Subject: long\r\n\r\n" + std::string(MiB, 'x') + "\r\nend\r\n", 1, true},
      {"without blanks, in the header", "X-Long: " + std::string(MiB, 'h') + "\r\nSubject: after\r\n\r\nb\r\n", 1,
       true},
      {"without blanks or line end", "Subject: open\r\n\r\n" + std::string(MiB, 'y'), 1, true},
      {"with blanks", "Subject: words\r\n\r\n" + Repeated("word ", MiB) + "\r\n", 1, false},
      {"blanks only", "Subject: blanks\r\n\r\n" + std::string(MiB, ' ') + "\r\n", 1, false},
      {"tabs and blanks", "Subject: tabs\r\n\r\n" + Repeated("\tab ", MiB) + "\r\n", 1, false},
  };
  for (const HostileMessage& m : cases) {
    check_message(m);
    clock.lap(m.label);
  }
}

TEST_F(HostileMessageTest, BoundariesAtAndPastTheExaminedLength) {
  // "Content-Type: multipart/mixed; boundary=\"\"" has 42 characters; a line of more than
  // 250 is not examined, so its boundary is never found.
  const HostileMessage cases[] = {
      {"a boundary of 255 characters", Multipart(std::string(255, 'b'), 3), 1, true},
      {"a line of 251 characters", Multipart(std::string(209, 'c'), 3), 1, true},
      {"a line of exactly 250 characters", Multipart(std::string(208, 'd'), 3), 5, true},
      {"an empty boundary", Multipart("", 3), 5, true},
  };
  for (const HostileMessage& m : cases) check_message(m);
}

TEST_F(HostileMessageTest, ThousandsOfParts) {
  xrtest::Stopwatch clock("5,000 parts");
  check_message({"5,000 parts", Multipart("part-boundary", 5000), 5002, false});
  clock.lap("listed, shown five times, marked");
}

TEST_F(HostileMessageTest, AMessageOf64MiB) {
  xrtest::Stopwatch clock("64 MiB message");
  std::string line = std::string(76, 'Q') + "\r\n";
  std::string message = Multipart("big", 2);
  message.insert(message.find("SGFsbG8=\r\n"), Repeated(line, 40 * MiB));
  message.insert(message.find("text\r\n"), Repeated("a long body line with words " + line, 24 * MiB));
  ASSERT_GT(message.size(), 64 * MiB);
  const std::string folder = store.folder("big");
  const std::string path = store.message(folder, "00000001", message);
  clock.lap("written");
  list_folder("big");  // lists, shows with the switches 0, marks
  clock.lap("listed, shown and marked");
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(item(0)->read, 1);
  const std::string onDisk = xrtest::read_file(path);
  EXPECT_TRUE(onDisk == oracle::ExpectedMarkedFile(message)) << "the marked file lost or changed bytes";
  EXPECT_EQ(oracle::DocumentFault(document(), onDisk), "");
  clock.lap("checked");
  show_with_flags(0, ShowBase64 | UseColour);
  clock.lap("shown again with base64 bodies");
  EXPECT_EQ(oracle::DocumentFault(document(), onDisk), "");
  EXPECT_GT(document()->visibleLines, 800000);
  EXPECT_EQ(oracle::PaintSampledPositions(viewer), "");
  clock.lap("painted at five positions");
}

// A file whose size does not fit 32 bits (sparse, so it costs no disk): it is listed,
// the viewer leaves it out as too large for its offsets, and nothing writes to it.
TEST_F(HostileMessageTest, AMessageLargerThan4GiB) {
  const std::string folder = store.folder("huge");
  const std::string header = "Subject: huge\r\nStatus: Read\r\n\r\n";
  const std::string path = store.message(folder, "00000001", header);
  const uintmax_t size = (uintmax_t{1} << 32) + 100;
  std::filesystem::resize_file(path, size);
  list_folder("huge");
  ASSERT_EQ(count(), 1);
  EXPECT_STREQ(item(0)->subject, "huge");
  EXPECT_EQ(item(0)->read, 1);
  EXPECT_EQ(document()->text, nullptr);
  EXPECT_EQ(document()->textSize, 0u);
  EXPECT_EQ(oracle::PaintEveryPosition(viewer), "");
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_EQ(Prefix(path, header.size()), header);
}

}  // namespace
