// LayoutDocument: the wrap rules on a monospaced font whose advance the test reads, the
// line kinds and their visibility under the switches, the counts and the scroll range,
// long runs split without loss, and wrapping that equals measuring anew at every blank.
#include <gtest/gtest.h>

#include <random>

#include "common/vocabulary.h"
#include "viewer/layout.h"
#include "viewer/load_message.h"
#include "viewer_fixture.h"

namespace {

using xrtest::DisplayLines;
using xrtest::Joined;

// Loads literal messages into real panes and compares the display lines the layout makes of them
// with lines written by hand or computed by a slower wrapping that measures anew. Each test sets
// font, width and switches first, then calls Show, and only then reads the document, because the
// lines depend on all three. DisplayLines gives a line as its kind, H, B or P, a colon and the
// text, with a minus in front when the line is hidden. Pane widths are wrap widths plus 16 pixels,
// the amount the layout keeps free.
class LayoutTest : public xrtest::ViewerTest {};

// A message that starts with CR LF has an empty header: it gives the leading "H:" and puts the
// text behind it in the body. The "B:" at the end of a row is the open line after the last CR,
// which exists even when it holds nothing.
struct WrapCase {
  const char* name;
  std::string message;
  std::vector<std::string> lines;  // every display line, as DisplayLines writes it
};

// The wrap width is ten characters: text up to a blank must be narrower than ten
// characters to wrap there, text up to a CR may be ten wide.
TEST_F(LayoutTest, LinesAreWrappedAtBlanks) {
  // In "aaa bbb ccc ddd" the blank after bbb is reached at width 7 and becomes the candidate; the
  // one after ccc is reached at 11, so the line closes after bbb and "ccc ddd" fits with 7. In
  // "aaaa bbbbbbbbb ccccccccc" the second blank is reached at 14 and closes the line at the first.
  // It is not looked at again, although it lies only 9 behind the new start, so 19 characters stay
  // on one line.
  const WrapCase cases[] = {
      {"lines that fit: one display line each, empty lines included",
       "A: 1\r\n\r\nshort\r\n\r\nline\r\n",
       {"H:A: 1", "H:", "B:short", "B:", "B:line", "B:"}},
      {"broken at the last blank up to which the text was narrower", "\r\naaa bbb ccc ddd\r\n",
       {"H:", "B:aaa bbb", "B:ccc ddd", "B:"}},
      {"at a blank, a width equal to the wrap width is too wide", "\r\naaaa bbbbb ccc\r\n",
       {"H:", "B:aaaa", "B:bbbbb ccc", "B:"}},
      {"at a CR, a width equal to the wrap width is not broken", "\r\naaaa bbbbb\r\n", {"H:", "B:aaaa bbbbb", "B:"}},
      {"at a CR, one character more is broken", "\r\naaaa bbbbbb\r\n", {"H:", "B:aaaa", "B:bbbbbb", "B:"}},
      {"no blank qualifies: broken at the first blank at which the width is reached",
       "\r\naaaaaaaaaaaa bb cc\r\n",
       {"H:", "B:aaaaaaaaaaaa", "B:bb cc", "B:"}},
      {"ten characters up to the blank: broken there", "\r\naaaaaaaaaa b\r\n", {"H:", "B:aaaaaaaaaa", "B:b", "B:"}},
      {"a run without blanks is not wrapped", "\r\naaaaaaaaaaaaaaaaaaaa\r\n",
       {"H:", "B:aaaaaaaaaaaaaaaaaaaa", "B:"}},
      {"the rest after a break at a CR stays one line, however wide", "\r\naa bbbbbbbbbbbbbbb\r\n",
       {"H:", "B:aa", "B:bbbbbbbbbbbbbbb", "B:"}},
      {"the blank that caused a break is no break candidate of the next line",
       "\r\naaaa bbbbbbbbb ccccccccc\r\n",
       {"H:", "B:aaaa", "B:bbbbbbbbb ccccccccc", "B:"}},
      {"after the last CR only lines closed at blanks show", "\r\nline\r\nxx yyyyyyyyy zz",
       {"H:", "B:line", "B:xx", "B:"}},
      {"text after the last CR that fits does not show at all", "\r\nline\r\ntail", {"H:", "B:line", "B:"}},
      {"line feeds at line starts are skipped, inside a line they are characters",
       "\n\nFrom: a\r\n\n\nX: y\r\n\r\n\nbody\n1\r\n",
       {"H:From: a", "H:X: y", "H:", "B:body\n1", "B:"}},
      {"a tab advances to the stop eight characters from the line start", "\r\n\tab cd\r\n",
       {"H:", "B:\tab", "B:cd", "B:"}},
      {"a tab inside the line", "\r\nab\tc d\r\n", {"H:", "B:ab\tc", "B:d", "B:"}},
      {"lines of a file with line feeds alone: one line, never closed", "A: 1\nB: 2\n", {"H:"}},
  };
  HFONT font = MonoFont();
  // One pane serves the whole table, so each case after the first also replaces the lines of
  // another message.
  HWND pane = PaneForColumns(font, 10);
  for (const WrapCase& c : cases) {
    Show(pane, c.message);
    std::vector<std::string> lines = DisplayLines(Document(pane));
    EXPECT_EQ(lines, c.lines) << c.name << "\n  actual   " << Joined(lines) << "\n  expected " << Joined(c.lines);
  }
}

// Three parts: the message itself, a base64 part and a plain one whose header has no transfer
// encoding. There is no closing delimiter, so the last part runs to the end of the text.
const char kParts[] =
    "From: a\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\nbody\r\n"
    "--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"
    "--b\r\nX: 1\r\n\r\nlast\r\n";
// Here the message's own header names base64, so the first part is the encoded one, and its header
// lines are of kind H, not P. That makes the header's visibility depend on ShowBase64 as well as
// on HideHeader.
const char kOwnBase64[] = "Content-Transfer-Encoding: base64\r\nFrom: a\r\n\r\nQUJD\r\n";

struct VisibilityCase {
  const char* name;
  const char* message;
  DWORD flags;
  std::vector<std::string> lines;
  // Equals the number of entries in lines without a minus; a new row must keep the two in step.
  LONG visibleLines;
};

TEST_F(LayoutTest, KindsAndVisibilityFollowTheSwitches) {
  const std::string contentType = "Content-Type: multipart/mixed; boundary=\"b\"";
  const std::string cte = "Content-Transfer-Encoding: base64";
  // kParts gives thirteen lines. With no switch set, the two body lines of the base64 part are
  // hidden and 11 remain; HideHeader takes the three H lines as well and leaves 8. P lines stay in
  // both cases, so a hidden attachment still shows its header.
  const VisibilityCase cases[] = {
      {"nothing set: base64 bodies hidden, their part headers shown", kParts, 0,
       {"H:From: a", "H:" + contentType, "H:", "B:body", "B:", "P:" + cte, "P:", "-B:QUJD", "-B:", "P:X: 1", "P:",
        "B:last", "B:"},
       11},
      {"HideHeader: the message header and its empty line go", kParts, HideHeader,
       {"-H:From: a", "-H:" + contentType, "-H:", "B:body", "B:", "P:" + cte, "P:", "-B:QUJD", "-B:", "P:X: 1", "P:",
        "B:last", "B:"},
       8},
      {"ShowBase64: the encoded text follows its header", kParts, ShowBase64,
       {"H:From: a", "H:" + contentType, "H:", "B:body", "B:", "P:" + cte, "P:", "B:QUJD", "B:", "P:X: 1", "P:",
        "B:last", "B:"},
       13},
      {"UseColour and unknown bits change nothing here", kParts, UseColour | 0x80,
       {"H:From: a", "H:" + contentType, "H:", "B:body", "B:", "P:" + cte, "P:", "-B:QUJD", "-B:", "P:X: 1", "P:",
        "B:last", "B:"},
       11},
      {"own header base64: nothing at all", kOwnBase64, 0, {"-H:" + cte, "-H:From: a", "-H:", "-B:QUJD", "-B:"}, 0},
      {"own header base64 with HideHeader clear and ShowBase64 set", kOwnBase64, ShowBase64,
       {"H:" + cte, "H:From: a", "H:", "B:QUJD", "B:"}, 5},
      {"own header base64 with both set", kOwnBase64, ShowBase64 | HideHeader,
       {"-H:" + cte, "-H:From: a", "-H:", "B:QUJD", "B:"}, 2},
  };
  HFONT font = MonoFont();
  // The longest line of these messages has 43 characters, so at 80 columns nothing wraps and each
  // entry is one line of the text.
  HWND pane = PaneForColumns(font, 80);
  for (const VisibilityCase& c : cases) {
    // The pane keeps its switches from one message to the next, so they are replaced for each
    // case, and before Show, so that the new message is laid out under them.
    SendMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(c.flags));
    Show(pane, c.message);
    ViewerDocument* document = Document(pane);
    std::vector<std::string> lines = DisplayLines(document);
    EXPECT_EQ(lines, c.lines) << c.name << "\n  actual   " << Joined(lines) << "\n  expected " << Joined(c.lines);
    EXPECT_EQ(document->visibleLines, c.visibleLines) << c.name;
    std::vector<std::string> shown;
    // The expected index is the same list without its hidden lines. An index that held a hidden
    // line in place of a visible one would pass the count above but fail here.
    for (const std::string& line : c.lines)
      if (line[0] != '-') shown.push_back(line);
    EXPECT_EQ(xrtest::VisibleLines(document), shown) << c.name << ": the index holds the visible lines in order";
  }
}

// Folded header lines that begin with one blank and a word wider than the pane, as
// signatures and attachments' file names have them: wrapping cuts an empty piece at that
// blank, and the header goes on after it. Only the empty line of the file ends it.
struct FoldedPart {
  // Whether the part's header names base64. UnderSwitches then hides its H and B lines unless
  // ShowBase64 is set.
  bool base64;
  std::vector<std::string> lines;  // kind and text, as DisplayLines writes them when visible
};

struct FoldedCase {
  const char* name;
  int columns;  // the wrap width
  std::string message;
  std::vector<FoldedPart> parts;
};

// The lines of the parts with the visibility the switches give their kinds.
std::vector<std::string> UnderSwitches(const std::vector<FoldedPart>& parts, DWORD flags) {
  std::vector<std::string> out;
  for (const FoldedPart& part : parts) {
    bool partVisible = !part.base64 || (flags & ShowBase64);
    for (const std::string& line : part.lines) {
      // P lines show under all switches, B lines when their part shows, and H lines when in
      // addition HideHeader is clear. With no switches, a base64 part therefore keeps its P lines
      // and gets a minus before each B line.
      bool visible = line[0] == 'P' || (partVisible && (line[0] == 'B' || !(flags & HideHeader)));
      out.push_back(visible ? line : "-" + line);
    }
  }
  return out;
}

TEST_F(LayoutTest, AFoldedHeaderLineWithOneLeadingBlankKeepsTheHeaderGoing) {
  // No blanks inside, so wrapping has no place to cut it, and at 120 characters it is twice as
  // wide as the 60 columns used below.
  const std::string signature = std::string(120, 'A');
  const std::string bodyHash = std::string(80, 'C');
  // 62 characters without a blank, too wide for 60 columns even before name=" and the closing
  // quote are added.
  const std::string file = "Protokoll_der_Jahreshauptversammlung_des_Ortsverbands_2024.pdf";
  // For the DKIM fold, the leading blank is reached at width 0 and becomes the candidate. At the
  // CR the width is 1 + 2 + 120 = 123, more than 60, so the line closes at that blank and leaves
  // an empty piece; "b=" and the signature follow as one line. At wrap width 0 no blank can be a
  // candidate, since no width is below 0, so each blank closes the line where it stands.
  const FoldedCase cases[] = {
      {"a DKIM signature: the fold ends at a CR", 60,
       "DKIM-Signature: v=1; a=rsa-sha256; d=example.org; s=2024;\r\n b=" + signature +
           "\r\nMessage-ID: <4711@example.org>\r\nTo: dl1abc@db0xyz.ampr.org\r\n\r\nGuten Tag\r\n",
       {{false,
         {"H:DKIM-Signature: v=1; a=rsa-sha256; d=example.org; s=2024;", "H:", "H:b=" + signature,
          "H:Message-ID: <4711@example.org>", "H:To: dl1abc@db0xyz.ampr.org", "H:", "B:Guten Tag", "B:"}}}},
      {"an ARC seal and signature: a fold that goes on after a blank", 60,
       "ARC-Seal: i=1; a=rsa-sha256; cv=none; d=example.org;\r\n b=" + std::string(100, 'B') +
           "\r\nARC-Message-Signature: i=1; a=rsa-sha256; c=relaxed;\r\n bh=" + bodyHash +
           " h=from:to:subject\r\nSubject: Treffen\r\n\r\nBis morgen\r\n",
       {{false,
         {"H:ARC-Seal: i=1; a=rsa-sha256; cv=none; d=example.org;", "H:", "H:b=" + std::string(100, 'B'),
          "H:ARC-Message-Signature: i=1; a=rsa-sha256; c=relaxed;", "H:", "H:bh=" + bodyHash + " h=from:to:subject",
          "H:Subject: Treffen", "H:", "B:Bis morgen", "B:"}}}},
      {"an attachment with a long file name", 60,
       "From: DL1ABC <dl1abc@db0xyz>\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
       "Anbei das Protokoll.\r\n--b\r\nContent-Type: application/pdf;\r\n name=\"" +
           file + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n filename=\"" +
           file + "\"\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n",
       {{false,
         {"H:From: DL1ABC <dl1abc@db0xyz>", "H:Content-Type: multipart/mixed; boundary=\"b\"", "H:",
          "B:Anbei das Protokoll.", "B:"}},
        {true,
         {"P:Content-Type: application/pdf;", "P:", "P:name=\"" + file + "\"",
          "P:Content-Transfer-Encoding: base64", "P:Content-Disposition: attachment;", "P:",
          "P:filename=\"" + file + "\"", "P:", "B:JVBERi0xLjQK", "B:"}},
        {false, {"P:", "B:"}}}},
      {"a pane too narrow for any text: every blank closes a line, the first one too", 0,
       "A: 1\r\n b=x\r\nB: 2\r\n\r\nbody\r\n",
       {{false, {"H:A:", "H:1", "H:", "H:b=x", "H:B:", "H:2", "H:", "B:body", "B:"}}}},
  };
  HFONT font = MonoFont();
  for (const FoldedCase& c : cases) {
    HWND pane = PaneForColumns(font, c.columns);
    // A combination of the three switches is never larger than all of them together, so counting
    // up to that value reaches each combination.
    for (DWORD flags = 0; flags <= (HideHeader | ShowBase64 | UseColour); ++flags) {
      SendMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(flags));
      Show(pane, c.message);
      std::vector<std::string> lines = DisplayLines(Document(pane));
      std::vector<std::string> expected = UnderSwitches(c.parts, flags);
      EXPECT_EQ(lines, expected) << c.name << ", switches " << flags << "\n  actual   " << Joined(lines)
                                 << "\n  expected " << Joined(expected);
    }
    // The width differs from case to case, so each case has its own pane, which goes before the
    // next is made.
    DestroyWindow(pane);
  }
}

TEST_F(LayoutTest, TheLineHeightComesFromTheFontAndSetsPageAndRange) {
  HFONT font = MonoFont(16);
  HWND pane = Pane(300, 100, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // Gives 22 lines: the empty header line, twenty body lines and the open line after the last CR.
  std::string message = "\r\n";
  for (int i = 0; i < 20; ++i) message += "line\r\n";
  Show(pane, message);
  ViewerDocument* document = Document(pane);
  EXPECT_EQ(document->lineHeight, 16);
  // Only whole lines count: six take 96 of the 100 pixels, and the four left over hold no line.
  EXPECT_EQ(document->pageLines, 100 / 16);
  EXPECT_EQ(document->visibleLines, 22);
  // A scroll range cannot start at these values, so a call that left them untouched would fail the
  // checks.
  int low = -1, high = -1;
  GetScrollRange(pane, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 22 - 6);
  // Three lines fit a page of six. The bar must go, and the client area must get back the full 300
  // pixels, which is checked at the end.
  Show(pane, "\r\nshort\r\n");
  GetScrollRange(pane, SB_VERT, &low, &high);
  EXPECT_LE(high, low) << "nothing to scroll: the bar is hidden";
  RECT client;
  GetClientRect(pane, &client);
  EXPECT_EQ(client.right, 300);
}

TEST_F(LayoutTest, ShowingTheBarWrapsForTheNarrowerClientArea) {
  HFONT font = MonoFont(16);
  int advance = Advance(font);
  // Without the bar the wrap width is 12 characters, with it the text is wrapped for a
  // client area 16 pixels narrower.
  HWND pane = Pane(12 * advance + 16, 48, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  std::string message = "\r\n";
  // Eleven characters fit twelve columns but not twelve columns less 16 pixels, as long as a
  // character is narrower than that. Even unwrapped, the eight lines exceed the three that 48
  // pixels hold, so the bar has to appear.
  for (int i = 0; i < 6; ++i) message += "aaaaa bbbbb\r\n";
  Show(pane, message);
  RECT client;
  GetClientRect(pane, &client);
  // Makes sure that the bar is there and takes exactly 16 pixels; without that the break checked
  // below would prove nothing.
  ASSERT_EQ(client.right, 12 * advance);
  std::vector<std::string> lines = DisplayLines(Document(pane));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "B:aaaaa") << Joined(lines);
}

TEST_F(LayoutTest, APaneWithoutTextHasNoLinesAndNoRange) {
  HWND pane = Pane(300, 100, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "x\r\n";
  Show(pane, many);
  ViewerDocument* document = Document(pane);
  // Line height and page size come from the font and the pane, not from the text, so they are kept
  // here to show that they outlast the message.
  LONG height = document->lineHeight, page = document->pageLines;
  // A null path takes the message away and leaves the pane without text.
  SendMessageA(pane, XRM_SHOWMESSAGE, 0, 0);
  EXPECT_EQ(document->visibleLines, 0);
  EXPECT_EQ(document->lineIndexCount, 0u);
  EXPECT_EQ(document->lineHeight, height);
  EXPECT_EQ(document->pageLines, page);
  int low = 0, high = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  EXPECT_LE(high, low);
}

TEST_F(LayoutTest, ALongRunIsSplitWithoutLosingACharacter) {
  HWND pane = PaneForColumns(MonoFont(), 10);
  std::string message = "\r\n" + std::string(70000, 'a') + "\r\nb\r\n";
  Show(pane, message);
  ViewerDocument* document = Document(pane);
  std::vector<std::pair<DWORD, DWORD>> lines;
  for (DisplayLine* line = document->parts->lines; line; line = line->next) lines.push_back({line->start, line->length});
  // The run starts at offset 2, behind CR and LF, and its CR stands at 70002. The first piece
  // holds 65535 characters, the most a display line can; the second starts at 65537 with the
  // remaining 4465. The LF at 70003 is skipped, which puts "b" at 70004, and the open line starts
  // at the text's end, 70007. No character is dropped between the two pieces, unlike at a blank or
  // CR.
  std::vector<std::pair<DWORD, DWORD>> expected{{0, 0}, {2, 65535}, {2 + 65535, 70000 - 65535}, {70004, 1}, {70007, 0}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Joined(DisplayLines(document)).substr(0, 12), "[H:][B:aaaaa") << "the pieces are body lines";
  EXPECT_EQ(document->visibleLines, 5);
}

TEST_F(LayoutTest, ALongRunAfterTheLastCRStaysUnshown) {
  HWND pane = PaneForColumns(MonoFont(), 10);
  // The run is longer than two full display lines, yet without a CR or blank nothing closes it, so
  // not even its first pieces appear.
  Show(pane, "\r\n" + std::string(140000, 'a'));
  EXPECT_EQ(DisplayLines(Document(pane)), (std::vector<std::string>{"H:", "B:"}));
}

// Wrapping as the rules say with the width measured anew from the line's start at every
// blank and CR: the oracle for the wrapping's own measuring. A closed line longer than a
// display line holds goes on in further lines. Pieces without tabs are measured with their
// whole width; those with tabs only in texts where they stay narrower than 16 bits.
std::vector<std::string> WrapMeasuringAnew(HDC dc, const std::string& text, LONG wrap) {
  auto width = [&](size_t from, size_t to) -> LONG {
    std::string_view piece(text.data() + from, to - from);
    // GetTabbedTextExtentA packs the width into the low word of its result and the height into the
    // high word, so a wider piece would come back cut to 16 bits. With no tab stops given it uses
    // its default ones, counted from the start of the piece, which is why a piece must begin where
    // its line begins.
    if (piece.find('\t') != std::string_view::npos)
      return LOWORD(GetTabbedTextExtentA(dc, piece.data(), static_cast<int>(piece.size()), 0, nullptr));
    SIZE size{};
    GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &size);
    return size.cx;
  };
  std::vector<std::string> lines;
  size_t start = 0;
  // -1 stands for no candidate, because 0 is a valid position: a text may begin with a blank.
  long candidate = -1;
  // Closes the line before the blank or CR at k and drops that character, so the next line starts
  // at k + 1. The candidate is cleared because it now lies before the start of the line.
  auto close = [&](size_t k) {
    // A run of exactly the maximum stays whole. With 65535 as the maximum, 65536 characters give a
    // full line and one of a single character. These cuts drop nothing, so the start moves by the
    // length alone.
    for (; k - start > MaxDisplayLineLength; start += MaxDisplayLineLength)
      lines.push_back(text.substr(start, MaxDisplayLineLength));
    lines.push_back(text.substr(start, k - start));
    start = k + 1;
    candidate = -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // After a CR the start stands on the LF of the pair, so this step swallows it, along with
    // further LFs behind it. Elsewhere an LF is part of the line.
    if (text[i] == '\n' && i == start) {
      ++start;
    } else if (text[i] == ' ') {
      // When the line closes at an earlier candidate, the scan goes on behind i without going
      // back, so the blank at i stays inside the new line and is never its candidate.
      if (width(start, i) < wrap)
        candidate = static_cast<long>(i);
      else
        close(candidate >= 0 ? static_cast<size_t>(candidate) : i);
    } else if (text[i] == '\r') {
      // One CR can close two lines: the text up to the candidate, then the rest, which is not
      // measured again and may be wider than the wrap width.
      if (width(start, i) > wrap && candidate >= 0) close(static_cast<size_t>(candidate));
      close(i);
    }
  }
  return lines;
}

// The text of every display line of a message of one part, the open line at its end
// left out.
std::vector<std::string> ClosedLines(const ViewerDocument* document) {
  std::vector<std::string> lines;
  // The last line is the open one, so stopping at the line without a successor leaves it out. Only
  // the first part is walked.
  for (const DisplayLine* line = document->parts->lines; line && line->next; line = line->next)
    lines.emplace_back(document->text + line->start, line->length);
  return lines;
}

TEST_F(LayoutTest, PiecewiseMeasuringWrapsAsMeasuringAnewDoes) {
  // The standard fixes the sequence of mt19937 for a given seed, and taking remainders keeps the
  // library's own distributions out of it, so the text is the same on each run.
  std::mt19937 random(7);
  const char* words[] = {"a", "Wq", "mmm", "il", "Zeitung", "\t", "x\ty", "\xC4\xD6\xFC", "---", "\tlang"};
  std::string body;
  for (int i = 0; i < 3000; ++i) {
    body += words[random() % 10];
    body += (random() % 9 == 0) ? "\r\n" : " ";
  }
  // Closes the last line; words behind the last CR would be missing from the expected lines.
  body += "\r\n";
  HWND pane = Pane(237, 300);  // the stock variable-pitch font: uneven advances
  Show(pane, "\r\n" + body);
  HDC dc = GetDC(pane);
  // A device context from GetDC does not carry the font the pane draws with, so the same font is
  // selected for the comparison.
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  std::vector<std::string> expected = WrapMeasuringAnew(dc, body, 237 - 16);
  ReleaseDC(pane, dc);
  std::vector<std::string> lines = DisplayLines(Document(pane));
  // The two additional lines are the empty header line in front, which also shifts the index by
  // one below, and the open line at the end.
  ASSERT_EQ(lines.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 1], "B:" + expected[i]) << "line " << i;
}

}  // namespace

namespace {

struct TrickyText {
  const char* name;
  std::string text;
  bool everyWidth;  // short enough to be laid out at every pane width of the sweep
};

// Tab, LF, CR and blank occur at their own places in the run, so the text breaks and advances by
// itself. The second copy starts behind a blank, and 0 is left out.
std::string EveryByteValue() {
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  return text + " " + text + "\r\n";
}

// Word n has n letters, and those whose length is a multiple of three are followed by two blanks:
// "b cc ddd  eeee". The first line holds the series twice, so its words meet the wrap width at
// other offsets.
std::string WordsOfEveryLength() {
  std::string text;
  for (int n = 1; n <= 14; ++n) text += std::string(static_cast<size_t>(n), static_cast<char>('a' + n)) + (n % 3 ? " " : "  ");
  return text + text + "\r\n" + text + "\r\n";
}

// Only the text of the lines is compared, not their kind, so it does not matter whether a line
// belongs to the header or the body. The long runs sit around the limit of a display line: 65535
// stays whole, 65536 leaves one character over, and 131071 makes two full lines and one character.
const TrickyText kTrickyTexts[] = {
    {"tabs between words and runs of tabs", "ab\tc d\t\te f\tgh ij\t\t\tk l m\tn\r\n\tx\t\ty z\r\nq\t r\t \ts\r\n", true},
    {"words of every length behind one and two blanks", WordsOfEveryLength(), true},
    {"runs of blanks, at line starts and before CRs", "    a b     c      d \r\n  \r\n e   \r\n       \r\nf        g\r\n", true},
    {"lines ended by CRs alone", "one two three four\rfive six seven\r\reight nine ten eleven twelve\r", true},
    {"line feeds at line starts and inside lines", "\n\nab cd\n ef gh\r\n\n\nij kl\nmn op\n\r\n", true},
    {"folded header lines", "DKIM-Signature: v=1; a=rsa-sha256;\r\n b=" + std::string(300, 'Q') +
                                "\r\n\tfoo=bar baz qux\r\n name=\"" + std::string(90, 'n') + ".pdf\"\r\nTo: x\r\n\r\nbody\r\n",
     true},
    {"every byte value", EveryByteValue(), true},
    {"words after the last CR", "x y\r\nlast words without an end, some of them wrapped", true},
    {"runs of 65,535 characters, one more and twice as long",
     "\r\n" + std::string(65535, 'a') + "\r\n" + std::string(65536, 'b') + " c\r\n" + std::string(131071, 'd') +
         " e f\r\n" + std::string(65534, 'g') + " h\r\n",
     false},
};

}  // namespace

// The scan adds up the advances as it passes the bytes and measures a word again after a
// break: on these texts, in both fonts and at every width of the sweep, its lines are
// those of measuring anew at every blank and CR.
TEST_F(LayoutTest, TheScanWrapsTrickyTextsAsMeasuringAnewDoes) {
  const std::vector<int> fewWidths{0, 1, 17, 61, 237, 401};
  std::vector<int> sweep;
  for (int width = 0; width <= 260; ++width) sweep.push_back(width);
  for (HGDIOBJ font : {GetStockObject(ANSI_VAR_FONT), static_cast<HGDIOBJ>(MonoFont(15))}) {
    // The context belongs to the parent because the panes come and go inside the loops while one
    // context with the font selected serves them all.
    HDC dc = GetDC(parent);
    HGDIOBJ previous = SelectObject(dc, font);
    for (const TrickyText& t : kTrickyTexts) {
      for (int wrap : t.everyWidth ? sweep : fewWidths) {
        HWND pane = Pane(wrap + 16, 50);
        SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        Show(pane, t.text);
        std::vector<std::string> expected = WrapMeasuringAnew(dc, t.text, wrap);
        std::vector<std::string> lines = ClosedLines(Document(pane));
        // The lines are copies by now, so the pane can go before the assertion, which leaves the
        // test on a mismatch.
        DestroyWindow(pane);
        ASSERT_EQ(lines, expected) << t.name << ", wrap width " << wrap << "\n  actual   " << Joined(lines).substr(0, 2000)
                                   << "\n  expected " << Joined(expected).substr(0, 2000);
      }
    }
    // The old font goes back in before the context is released, so the context does not keep a
    // font of this test selected.
    SelectObject(dc, previous);
    ReleaseDC(parent, dc);
  }
}

namespace {

// What the pane shows before the message is opened; after a long message the bar is already there
// and the client area is narrower.
enum class Before { Nothing, ALongMessage };

struct OpeningCase {
  const char* name;
  DWORD style;
  Before before;
  int textLines;             // lines of the message opened
  DWORD layouts;             // layouts that wrapped the whole text
};

}  // namespace

// Opening a message wraps its text once. For the full width the layout only finds out
// whether the text needs the bar; when it does, the text is wrapped for the width the bar
// leaves. The lines are those of the client width the pane ends with.
TEST_F(LayoutTest, OpeningAMessageWrapsItsTextOnce) {
  const DWORD withBar = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
  const OpeningCase cases[] = {
      {"a long message in an empty pane: the bar appears", withBar, Before::Nothing, 200, 1},
      {"a short message in an empty pane", withBar, Before::Nothing, 3, 1},
      {"a long message after a long one: the bar stays", withBar, Before::ALongMessage, 200, 1},
      {"a long message in a pane without a bar: the client area keeps its size", WS_CHILD | WS_VISIBLE,
       Before::Nothing, 200, 1},
      {"a short message after a long one: the bar goes, the text wrapped once for the wider area", withBar,
       Before::ALongMessage, 3, 1},
  };
  HFONT font = MonoFont(16);
  const int advance = Advance(font);
  auto message = [](int lines) {
    std::string text = "From: a\r\n\r\n";
    for (int i = 0; i < lines; ++i) text += "aaaaa bbbbb cccc " + std::to_string(i) + "\r\n";
    return text;
  };
  for (const OpeningCase& c : cases) {
    HWND pane = Pane(14 * advance + 16, 160, c.style);
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (c.before == Before::ALongMessage) Show(pane, message(300));
    ViewerDocument* document = Document(pane);
    const DWORD before = document->completeLayouts;
    const std::string text = message(c.textLines);
    Show(pane, text);
    EXPECT_EQ(document->completeLayouts - before, c.layouts) << c.name;
    RECT client{};
    GetClientRect(pane, &client);
    HDC dc = GetDC(pane);
    SelectObject(dc, font);
    std::vector<std::string> expected = WrapMeasuringAnew(dc, text, client.right - 16);
    ReleaseDC(pane, dc);
    EXPECT_EQ(ClosedLines(document), expected) << c.name << ", client width " << client.right;
    EXPECT_EQ(document->lineIndexCount, static_cast<DWORD>(document->visibleLines)) << c.name;
    int low = 0, high = 0;
    GetScrollRange(pane, SB_VERT, &low, &high);
    EXPECT_EQ(high, document->visibleLines - document->pageLines) << c.name;
    DestroyWindow(pane);
  }
}

namespace {

// Every byte ten pixels wide, tab stops every 80 pixels, lines ten pixels high: a font
// the test makes up, so the layout runs without a window or a device context.
FontMeasures TenPixelFont() {
  FontMeasures font{};
  for (int32_t& advance : font.meter.advance) advance = 10;
  font.meter.tabStep = 80;
  font.lineHeight = 10;
  return font;
}

struct AreaCase {
  const char* name;
  std::string message;
  PaneArea area;
  bool barShows;
  std::vector<std::string> lines;  // every display line, as DisplayLines writes it
  LONG pageLines;
};

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

std::vector<std::string> RepeatedLines(std::vector<std::string> head, const std::vector<std::string>& lines,
                                       int times, std::vector<std::string> tail) {
  for (int i = 0; i < times; ++i) head.insert(head.end(), lines.begin(), lines.end());
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

// The layout as a function of the text, the switches, the font and the pane's area: the
// full width decides whether the bar shows, and only then are the lines made for the
// width the bar leaves; each case wraps the whole text once.
TEST_F(LayoutTest, TheLayoutIsAFunctionOfTextFontAndArea) {
  const std::string tenColumns = "aaaa bbbbb\r\n";  // ten characters: fits a wrap width of 100 at its CR
  const AreaCase cases[] = {
      {"lines that fit the page: the full width, no bar", "\r\n" + Repeated(tenColumns, 3), {116, 100, 16}, false,
       RepeatedLines({"H:"}, {"B:aaaa bbbbb"}, 3, {"B:"}), 10},
      {"more lines than the page: the bar shows, the lines are made for the width it leaves",
       "\r\n" + Repeated(tenColumns, 12), {116, 100, 16}, true, RepeatedLines({"H:"}, {"B:aaaa", "B:bbbbb"}, 12, {"B:"}),
       10},
      {"a page exactly full needs no bar", "\r\n" + Repeated(tenColumns, 8), {116, 100, 16}, false,
       RepeatedLines({"H:"}, {"B:aaaa bbbbb"}, 8, {"B:"}), 10},
      {"a pane without a bar keeps the full width however long the text", "\r\n" + Repeated(tenColumns, 12),
       {116, 100, 0}, true, RepeatedLines({"H:"}, {"B:aaaa bbbbb"}, 12, {"B:"}), 10},
      {"the height sets the page and so the bar", "\r\n" + Repeated(tenColumns, 12), {116, 200, 16}, false,
       RepeatedLines({"H:"}, {"B:aaaa bbbbb"}, 12, {"B:"}), 20},
  };
  const FontMeasures font = TenPixelFont();
  ViewerDocument* document = NewDocument();
  ASSERT_NE(document, nullptr);
  for (const AreaCase& c : cases) {
    LoadMessage(document, MessageFile(c.message).c_str());
    const DWORD before = document->completeLayouts;
    EXPECT_EQ(WrapDocument(document, font, c.area), c.barShows) << c.name;
    std::vector<std::string> lines = DisplayLines(document);
    EXPECT_EQ(lines, c.lines) << c.name << "\n  actual   " << Joined(lines) << "\n  expected " << Joined(c.lines);
    EXPECT_EQ(document->completeLayouts - before, 1u) << c.name;
    EXPECT_EQ(document->pageLines, c.pageLines) << c.name;
    EXPECT_EQ(document->lineHeight, 10) << c.name;
    EXPECT_EQ(document->lineIndexCount, static_cast<DWORD>(document->visibleLines)) << c.name;
  }
  DestroyDocument(document);
}

// The same inputs give the same lines, whatever was laid out before: nothing of an
// earlier layout (another width, other switches) survives into the next.
TEST_F(LayoutTest, ALayoutDependsOnNothingLaidOutBefore) {
  const FontMeasures font = TenPixelFont();
  ViewerDocument* document = NewDocument();
  ASSERT_NE(document, nullptr);
  LoadMessage(document, MessageFile("From: a\r\nX: b\r\n\r\n" + Repeated("aa bb cc dd ee ff\r\n", 30)).c_str());
  const PaneArea wide{400, 100, 16}, narrow{60, 100, 16};
  WrapDocument(document, font, wide);
  const std::vector<std::string> first = DisplayLines(document);
  const LONG visible = document->visibleLines;
  document->flags = HideHeader;
  WrapDocument(document, font, narrow);
  EXPECT_NE(DisplayLines(document), first);
  document->flags = 0;
  WrapDocument(document, font, wide);
  EXPECT_EQ(DisplayLines(document), first);
  EXPECT_EQ(document->visibleLines, visible);
  EXPECT_EQ(xrtest::VisibleLines(document).size(), static_cast<size_t>(visible));
  DestroyDocument(document);
}

// In a pane, the size change that the bar's showing or going causes lays nothing out
// again; a real change of the pane's size lays out once, for the new width.
TEST_F(LayoutTest, OnlyARealResizeLaysOutAgain) {
  HFONT font = MonoFont(16);
  const int advance = Advance(font);
  HWND pane = Pane(14 * advance + 16, 160, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  ViewerDocument* document = Document(pane);
  std::string text = "From: a\r\n\r\n";
  for (int i = 0; i < 100; ++i) text += "aaaaa bbbbb cccc " + std::to_string(i) + "\r\n";
  DWORD before = document->completeLayouts;
  Show(pane, text);
  platform::testing::run_until_idle();
  EXPECT_EQ(document->completeLayouts - before, 1u) << "the bar appeared without a second layout";
  before = document->completeLayouts;
  MoveWindow(pane, 0, 0, 20 * advance + 16, 160, TRUE);
  platform::testing::run_until_idle();
  EXPECT_EQ(document->completeLayouts - before, 1u);
  RECT client{};
  GetClientRect(pane, &client);
  HDC dc = GetDC(pane);
  SelectObject(dc, font);
  std::vector<std::string> expected = WrapMeasuringAnew(dc, text, client.right - 16);
  ReleaseDC(pane, dc);
  EXPECT_EQ(ClosedLines(document), expected) << "client width " << client.right;
}
