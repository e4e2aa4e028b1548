// Viewer test support: a clean window system with the "xMail" class registered, viewer
// panes as children of a recording parent, a monospaced font whose advance the test
// reads, message files from literal bytes, and readable snapshots of a document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/fixtures.h"
#include "support/window_fixture.h"
#include "viewer/document.h"

namespace xrtest {

// The pane's style as the main window creates it: child, visible, border, both bars.
constexpr DWORD PaneStyle = 0x50B00040;

// One display line: "H:" message header, "P:" part header, "B:" body, then its text; a
// line that is not visible is prefixed with "-".
std::vector<std::string> DisplayLines(const ViewerDocument* document);
// The text of every visible line in display order, each as DisplayLines writes it.
std::vector<std::string> VisibleLines(const ViewerDocument* document);
std::string Joined(const std::vector<std::string>& lines);  // for failure output

struct PartRow {
  DWORD start, end, base64;
  bool operator==(const PartRow&) const = default;
};
std::vector<PartRow> Parts(const ViewerDocument* document);
std::string Describe(const std::vector<PartRow>& parts);

class ViewerTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // DejaVu Sans Mono with the given cell height; deleted after the test.
  HFONT MonoFont(int cellHeight = 16);
  // The width of "M" in that font, as the platform measures it.
  int Advance(HFONT font);
  // A pane at (0, 0) of the parent. The default style has no frame and no bars, so the
  // client area is exactly width x height.
  HWND Pane(int width, int height, DWORD style = WS_CHILD | WS_VISIBLE);
  // A pane whose wrap width is `columns` characters of the font (client width minus the
  // 16-pixel margin), with the font set and the given switches.
  HWND PaneForColumns(HFONT font, int columns, int height = 400, DWORD flags = 0);
  ViewerDocument* Document(HWND pane);
  // Writes the bytes to a message file and returns its path.
  std::string MessageFile(std::string_view bytes);
  // Writes the bytes to a file and has the pane show it (XRM_SHOWMESSAGE, sent).
  void Show(HWND pane, std::string_view bytes);

  HWND parent = nullptr;
  TempDir temp;

 private:
  std::vector<HFONT> m_fonts;
  int m_files = 0;
};

}  // namespace xrtest
