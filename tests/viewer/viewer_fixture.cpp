// The viewer fixture and the document snapshots.
#include "viewer_fixture.h"

#include <sstream>

#include "common/library.h"
#include "common/vocabulary.h"
#include "viewer/viewer_window.h"

namespace xrtest {
namespace {

// The text is cut from document->text by offset and length, so no terminator is needed. A kind
// above PartHeaderLine yields "?:" instead of an index past the table. A hidden body line "ab"
// comes out as "-B:ab".
std::string LineText(const ViewerDocument* document, const DisplayLine* line) {
  static const char* const kinds[] = {"B:", "H:", "P:"};
  std::string s = line->visible ? "" : "-";
  s += line->kind <= PartHeaderLine ? kinds[line->kind] : "?:";
  s.append(document->text + line->start, line->length);
  return s;
}

}  // namespace

std::vector<std::string> DisplayLines(const ViewerDocument* document) {
  std::vector<std::string> out;
  for (const MessagePart* part = document->parts; part; part = part->next)
    for (const DisplayLine* line = part->lines; line; line = line->next) out.push_back(LineText(document, line));
  return out;
}

// Follows lineIndex instead of the part lists, so a hidden line that got into the index would show
// here with its "-".
std::vector<std::string> VisibleLines(const ViewerDocument* document) {
  std::vector<std::string> out;
  for (DWORD i = 0; i < document->lineIndexCount; ++i) out.push_back(LineText(document, document->lineIndex[i]));
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += "[" + line + "]";
  return s;
}

std::vector<PartRow> Parts(const ViewerDocument* document) {
  std::vector<PartRow> out;
  for (const MessagePart* part = document->parts; part; part = part->next)
    out.push_back(PartRow{part->start, part->end, part->base64});
  return out;
}

std::string Describe(const std::vector<PartRow>& parts) {
  std::ostringstream s;
  for (const PartRow& p : parts) s << "{" << p.start << "," << p.end << "," << p.base64 << "}";
  return s.str();
}

void ViewerTest::SetUp() {
  WindowTest::SetUp();
  LibraryInstance = instance();
  // Registration puts UnregisterViewerClass in front of what ExitProc holds, so the chain has to
  // start empty for TearDown to run nothing else.
  ExitProc = nullptr;
  ASSERT_TRUE(RegisterViewerClass());
  parent = top(0, 0, 800, 600, WS_POPUP | WS_VISIBLE);
}

void ViewerTest::TearDown() {
  WindowTest::TearDown();  // destroys the panes first, so the class can go
  RunExitProcedures();
  // Last, when the panes that were given these handles are gone.
  for (HFONT font : m_fonts) DeleteObject(font);
}

HFONT ViewerTest::MonoFont(int cellHeight) {
  LOGFONTA lf{};
  // A positive height asks for the cell height; a negative one would mean the character height and
  // give taller lines.
  lf.lfHeight = cellHeight;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::string_view face = "DejaVu Sans Mono";
  // copy writes no terminator; the zeroed structure supplies it after the 16 characters.
  face.copy(lf.lfFaceName, face.size());
  HFONT font = CreateFontIndirectA(&lf);
  m_fonts.push_back(font);
  return font;
}

int ViewerTest::Advance(HFONT font) {
  HDC dc = GetDC(parent);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, "M", 1, &size);
  // A font still selected into a device context could not be deleted later.
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  return size.cx;
}

HWND ViewerTest::Pane(int width, int height, DWORD style) {
  return CreateWindowExA(0, ViewerClassName, nullptr, style, 0, 0, width, height, parent, nullptr, instance(),
                         nullptr);
}

HWND ViewerTest::PaneForColumns(HFONT font, int columns, int height, DWORD flags) {
  HWND pane = Pane(columns * Advance(font) + 16, height);
  // With lParam 0 the font is stored without a layout, and the flags message causes none either;
  // both take effect with the next Show.
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(flags));
  return pane;
}

ViewerDocument* ViewerTest::Document(HWND pane) {
  return reinterpret_cast<ViewerDocument*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
}

std::string ViewerTest::MessageFile(std::string_view bytes) {
  // The counter gives each message its own file, so a second Show does not overwrite the first
  // one's.
  std::string path = temp.file(std::to_string(++m_files));
  write_file(path, bytes);
  return path;
}

void ViewerTest::Show(HWND pane, std::string_view bytes) {
  std::string path = MessageFile(bytes);
  // Sent, not posted: the pane has handled the path before the local string goes.
  SendMessageA(pane, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

}  // namespace xrtest
