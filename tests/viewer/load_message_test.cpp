// LoadMessage: the parts and the boundary of literal messages, header lines recognised
// only where they may stand, and files that leave the document empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "viewer/load_message.h"
#include "viewer_fixture.h"

namespace {

using xrtest::Describe;
using xrtest::PartRow;
using xrtest::Parts;

// Writes literal messages to temporary files, loads them into a document and compares the text,
// the stored boundary and the parts with expected rows. A row holds a part's start, its end and 1
// if its header names base64. The offsets are not written as numbers but searched for in the
// message, so a row follows its text when that is edited. A search text that does not occur is
// reported as a failure and the test goes on, with an offset that means nothing.
DWORD At(const std::string& message, std::string_view needle) {
  size_t at = message.find(needle);
  if (at == std::string::npos) ADD_FAILURE() << "no " << needle;
  return static_cast<DWORD>(at);
}
// The end of a part cut at this boundary line: one before the line's CR.
DWORD BeforeCR(const std::string& message, const std::string& line) {
  // The CR in the search keeps a longer line from matching, such as "--b1" when "--b" is meant. If
  // the line "--b" starts at 47, its CR is at 50 and the part before it ends at 49.
  return At(message, line + "\r") + static_cast<DWORD>(line.size()) - 1;
}
// The start of a part whose boundary line is followed by the empty line: its CR.
DWORD CROf(const std::string& message, const std::string& line) {
  // With "--b" at 47 this gives 50, the CR of the boundary line itself. When a header line follows
  // instead, the part starts at that line's first character, two further on, and At finds it.
  return At(message, line + "\r") + static_cast<DWORD>(line.size());
}
DWORD Size(const std::string& message) { return static_cast<DWORD>(message.size()); }

// The fixed beginning has 47 characters, so length must not be smaller, or the subtraction would
// wrap around. For 250, 203 letters are added. The boundary stands in front of them, so only the
// length of the line decides whether it is found.
std::string ContentTypeLineOf(size_t length) {
  std::string line = "Content-Type: multipart/mixed; boundary=\"b\"; p=";
  return line + std::string(length - line.size(), 'y');
}

struct LoadCase {
  const char* name;
  std::string message;
  // The delimiter as the document keeps it: two hyphens and the quoted text in capitals, or empty
  // when no boundary was found.
  std::string boundary;
  std::vector<PartRow> parts;
};

std::vector<LoadCase> Cases() {
  std::vector<LoadCase> rows;
  // The parts come as a function of the message, so that each row can compute its offsets from the
  // very text that is loaded.
  auto add = [&](const char* name, std::string m, std::string boundary, auto parts) {
    rows.push_back(LoadCase{name, m, boundary, parts(m)});
  };
  add("no empty line: all header, one part",
      "A: 1\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n--b\r\nB: 2", "--B",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("quoted boundary, letters without regard to case, closing delimiter starts a last part",
      "From: a@b\r\n"
      "Content-Type: multipart/mixed; boundary=\"Xy1\"\r\n"
      "\r\n"
      "preamble\r\n"
      "--xY1\r\n"
      "Content-Type: text/plain\r\n"
      "\r\n"
      "hello\r\n"
      "--XY1\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "QUJD\r\n"
      "--Xy1--\r\n",
      "--XY1", [](const std::string& m) {
        // Three delimiter lines give four parts. The closing "--Xy1--" also begins with the
        // delimiter and cuts like the others, so the rest behind it, from its CR on, becomes a
        // part of its own.
        return std::vector<PartRow>{{0, BeforeCR(m, "--xY1"), 0},
                                    {At(m, "Content-Type: text/plain"), BeforeCR(m, "--XY1"), 0},
                                    {At(m, "Content-Transfer"), BeforeCR(m, "--Xy1--"), 1},
                                    {CROf(m, "--Xy1--"), Size(m), 0}};
      });
  add("boundary line followed by the empty line: the part starts at its CR",
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n\r\nbody\r\n", "--B", [](const std::string& m) {
        return std::vector<PartRow>{{0, BeforeCR(m, "--b"), 0}, {CROf(m, "--b"), Size(m), 0}};
      });
  add("a body line that merely begins with the delimiter cuts too",
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--bogus\r\nX: 1\r\n", "--B", [](const std::string& m) {
        return std::vector<PartRow>{{0, BeforeCR(m, "--bogus"), 0}, {At(m, "X: 1"), Size(m), 0}};
      });
  // Lines are examined one at a time: the first has no boundary in it, and the second does not
  // begin with Content-Type.
  add("boundary on a folded continuation line is not found",
      "Content-Type: multipart/mixed;\r\n boundary=\"b\"\r\n\r\n--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n",
      "", [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("unquoted boundary is not found",
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("nested multipart: only the first boundary counts",
      "Content-Type: multipart/mixed; boundary=\"out\"\r\n\r\n"
      "--out\r\nContent-Type: multipart/alternative; boundary=\"in\"\r\n\r\n"
      "--in\r\nContent-Type: text/plain\r\n\r\nx\r\n--in--\r\n--out--\r\n",
      "--OUT", [](const std::string& m) {
        // The inner delimiters are ordinary text here, so the whole nested multipart stays in the
        // middle part.
        return std::vector<PartRow>{{0, BeforeCR(m, "--out"), 0},
                                    {At(m, "Content-Type: multipart/alt"), BeforeCR(m, "--out--"), 0},
                                    {CROf(m, "--out--"), Size(m), 0}};
      });
  add("empty quoted boundary: every body line beginning with -- cuts",
      "Content-Type: multipart/mixed; boundary=\"\"\r\n\r\n--a\r\n\r\n-- b\r\n-x\r\n", "--",
      [](const std::string& m) {
        // With nothing between the quotes the delimiter is just "--". The line "-x" has only one
        // hyphen and stays in the last part.
        return std::vector<PartRow>{
            {0, BeforeCR(m, "--a"), 0}, {CROf(m, "--a"), BeforeCR(m, "-- b"), 0}, {At(m, "-x\r"), Size(m), 0}};
      });
  add("the first two double quotes of the line, wherever they stand",
      "Content-Type: text/plain; name=\"a.txt\"; boundary=zz\r\n\r\n--A.txt\r\nX: 1\r\n", "--A.TXT",
      [](const std::string& m) {
        // The line contains the word boundary, and its first quoted text is the file name, so
        // "--A.TXT" becomes the delimiter although the boundary given is zz.
        return std::vector<PartRow>{{0, BeforeCR(m, "--A.txt"), 0}, {At(m, "X: 1"), Size(m), 0}};
      });
  add("the first boundary met is the only one",
      "Content-Type: multipart/mixed; boundary=\"b1\"\r\nContent-Type: multipart/mixed; boundary=\"b2\"\r\n\r\n"
      "--b2\r\n--b1\r\nX: 1\r\n",
      "--B1", [](const std::string& m) {
        // The line "--b2" comes first in the body but does not cut, because the second
        // Content-Type line no longer changes the boundary; it stays in the first part.
        return std::vector<PartRow>{{0, BeforeCR(m, "--b1"), 0}, {At(m, "X: 1"), Size(m), 0}};
      });
  add("line feeds alone end no line: one part, no header recognised",
      "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nX: 1\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  // The three line feeds put the start at 3. The later ones stand at line starts and are skipped,
  // so the header is still recognised and the line with only a CR still ends it.
  add("line feeds at the start of the file: the first part starts after them",
      "\n\n\nContent-Transfer-Encoding: base64\r\n\n\r\n\nQUJD\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{3, Size(m), 1}}; });
  add("Content-Type without the blank after the colon is not recognised",
      "Content-Type:multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nX: 1\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("header lines in the body are not examined",
      "A: 1\r\n\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\nContent-Transfer-Encoding: base64\r\n--b\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("the message's own header names base64",
      "content-transfer-encoding: Base64\r\n\r\nQUJD\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 1}}; });
  add("another transfer encoding marks nothing", "Content-Transfer-Encoding: 7bit\r\n\r\nx\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  // This row and the next hold the limit from both sides: the same line with one more letter is
  // ignored, and the message stays in one part.
  add("a Content-Type line of 250 characters is examined", ContentTypeLineOf(250) + "\r\n\r\n--b\r\nX: 1\r\n", "--B",
      [](const std::string& m) {
        return std::vector<PartRow>{{0, BeforeCR(m, "--b"), 0}, {At(m, "X: 1"), Size(m), 0}};
      });
  add("a Content-Type line of 251 characters is ignored", ContentTypeLineOf(251) + "\r\n\r\n--b\r\nX: 1\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  // The header text has 33 characters and is filled up with blanks to 251, so it is its length
  // that keeps the part from being marked.
  add("a transfer encoding line of 251 characters is ignored",
      "Content-Transfer-Encoding: base64" + std::string(251 - 33, ' ') + "\r\n\r\nQUJD\r\n", "",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  add("a boundary line at the very end without a CR does not cut",
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\nx\r\n--b", "--B",
      [](const std::string& m) { return std::vector<PartRow>{{0, Size(m), 0}}; });
  return rows;
}

class LoadMessageTest : public ::testing::Test {
 protected:
  // Each test has a document of its own, but the loads within a test share it, so each of them
  // must replace what the one before left.
  void SetUp() override { document = NewDocument(); }
  void TearDown() override { DestroyDocument(document); }
  std::string File(std::string_view bytes) {
    // The counter gives each call a new name, so files made earlier in the test stay as they were.
    std::string path = temp.file("m" + std::to_string(++files));
    xrtest::write_file(path, bytes);
    return path;
  }
  ViewerDocument* document = nullptr;
  xrtest::TempDir temp;
  int files = 0;
};

TEST_F(LoadMessageTest, MessagesAreCutIntoTheirParts) {
  for (const LoadCase& c : Cases()) {
    LoadMessage(document, File(c.message).c_str());
    // Stops the test on a wrong size, because the next line reads that many bytes from the text.
    ASSERT_EQ(document->textSize, c.message.size()) << c.name;
    EXPECT_EQ(std::string(document->text, document->textSize), c.message) << c.name;
    EXPECT_EQ(document->boundary.view(), c.boundary) << c.name;
    std::vector<PartRow> parts = Parts(document);
    EXPECT_EQ(parts, c.parts) << c.name << "\n  actual   " << Describe(parts) << "\n  expected " << Describe(c.parts);
  }
}

TEST_F(LoadMessageTest, ASecondMessageIsCutOnlyAlongItsOwnBoundary) {
  LoadMessage(document, File("Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nX: 1\r\n").c_str());
  // Shows that the first message did set the boundary; otherwise the check of the second would
  // pass without proving anything.
  ASSERT_EQ(Parts(document).size(), 2u);
  std::string second = "A: 1\r\n\r\n--b\r\nX: 1\r\n";
  LoadMessage(document, File(second).c_str());
  EXPECT_TRUE(document->boundary.empty());
  EXPECT_EQ(Parts(document), (std::vector<PartRow>{{0, Size(second), 0}}));
}

// Sparse files: their size is what matters, no byte of them is read.
void SparseFile(const std::string& path, uint64_t size) {
  // resize_file needs a file that exists, so an empty one is written first.
  xrtest::write_file(path, "");
  std::filesystem::resize_file(path, size);
}

TEST_F(LoadMessageTest, UnreadableFilesLeaveTheDocumentEmpty) {
  std::string previous = File("A: 1\r\n\r\nbody\r\n");
  std::string empty = File("");
  std::string huge = temp.file("huge"), allOnes = temp.file("ones");
  // The low 32 bits of this size are 10, so code that looked at them alone would take the file for
  // one of ten bytes.
  SparseFile(huge, (uint64_t{1} << 32) + 10);
  SparseFile(allOnes, 0xFFFFFFFFull);
  struct {
    const char* name;
    std::string path;
    // Marks the row that passes a null pointer, which a string cannot hold.
    bool none;
  } rows[] = {
      {"no path", "", true},
      {"missing file", temp.file("missing"), false},
      {"a directory", temp.folder("folder"), false},
      {"an empty file", empty, false},
      {"beyond 32-bit offsets", huge, false},
      {"a size whose low part is INVALID_FILE_SIZE", allOnes, false},
  };
  for (auto& row : rows) {
    // A readable message is loaded before each row, so an empty document afterwards is the work of
    // the failing load, not a leftover of the row before.
    LoadMessage(document, previous.c_str());
    document->flags = UseColour;
    ASSERT_NE(document->parts, nullptr);
    LoadMessage(document, row.none ? nullptr : row.path.c_str());
    EXPECT_EQ(document->text, nullptr) << row.name;
    EXPECT_EQ(document->textSize, 0u) << row.name;
    EXPECT_EQ(document->parts, nullptr) << row.name;
    EXPECT_TRUE(document->boundary.empty()) << row.name;
    EXPECT_EQ(document->flags, DWORD{UseColour}) << row.name << ": the switches stay";
  }
}

// There is nothing to compare; the test passes if the call returns.
TEST_F(LoadMessageTest, NoDocumentIsIgnored) { LoadMessage(nullptr, File("A: 1\r\n").c_str()); }

// ReadContentType on a line alone, the way the scan hands it over.
TEST_F(LoadMessageTest, ContentTypeLinesGiveTheTextBetweenTheFirstTwoQuotes) {
  // The already column is the boundary the document holds before the call, which a later line must
  // not replace. The word boundary and both quotes are needed, but the quoted text may stand in
  // front of the word. With the 11 characters around them, 239 letters make a line of 250 and 245
  // make one of 256. A null boundary marks the row whose long result is built in the loop.
  struct {
    std::string line;
    const char* already;
    const char* boundary;
  } rows[] = {
      {"x; boundary=\"two\"", "", "--TWO"},
      {"a \"q\" boundary", "", "--Q"},
      {"boundary \"three", "", ""},
      {"no b-word \"q\"", "", ""},
      {"boundary=\"two\"", "--ONE", "--ONE"},
      {"boundary=\"" + std::string(239, 'z') + "\"", "", nullptr},  // 250 characters: examined
      {"boundary=\"" + std::string(245, 'z') + "\"", "", ""},       // 256: ignored
  };
  for (auto& row : rows) {
    LoadMessage(document, File(row.line).c_str());
    // Set after loading, because a load clears the boundary of the message before.
    document->boundary = Str255(row.already);
    ReadContentType(document, 0, document->textSize);
    std::string expected = row.boundary ? row.boundary : "--" + std::string(239, 'Z');
    EXPECT_EQ(document->boundary.view(), expected) << row.line;
  }
}

}  // namespace
