// Copying in the message centre as a user does it: a drag in the viewer, then Ctrl+C,
// puts the selected bytes of the message on the clipboard as the file holds them (a
// wrapped line as one, CR LF between lines, a NUL as a blank); the drag alone offers them
// as the primary selection; Ctrl+C with nothing selected and Ctrl+Insert leave the
// clipboard as it was.
#include <optional>
#include <string>

#include "common/vocabulary.h"
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// Wrapped in the viewer of the first opening: the second line is far wider than the pane.
const std::string kWide = "Die Bake auf 145,600 MHz sendet wieder, der Digipeater ist ab 18 Uhr QRV, "
                          "das Relais folgt am Wochenende nach dem Treffen des Ortsverbands";
const std::string kBody = "Erste Zeile\r\n" + kWide + "\r\nDritte Zeile mit Null" + std::string(1, '\0') + "Byte\r\n";

class Copy : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nd=Mail:a\r\n");
    message("a", "00000001", "From: a\r\nSubject: Eins\r\nStatus: Read\r\n\r\n" + kBody);
  }
  // A point in band `band` of the viewer, at x (beyond its right edge for a large x).
  POINT in_viewer(int x, int band) const { return POINT{x, band * line_height() + line_height() / 2}; }
  int line_height() const {
    HDC dc = GetDC(session()->viewer);
    HGDIOBJ old = SelectObject(dc, session()->font ? static_cast<HGDIOBJ>(session()->font) : GetStockObject(ANSI_VAR_FONT));
    int height = HIWORD(GetTabbedTextExtentA(dc, "A", 1, 0, nullptr));
    SelectObject(dc, old);
    ReleaseDC(session()->viewer, dc);
    return height;
  }
  std::function<void()> drag(int x1, int band1, int x2, int band2) {
    return [=, this] { t::drag(session()->viewer, in_viewer(x1, band1), in_viewer(x2, band2)); };
  }
  static std::function<void()> press(UINT vk, unsigned modifiers) {
    return [=] { t::press(vk, modifiers); };
  }
  std::function<void()> look(std::vector<std::optional<std::string>>& seen) {
    return [&seen] { seen.push_back(t::clipboard_text()); };
  }
};

TEST_F(Copy, CtrlCCopiesTheSelectedBytesAsTheFileHoldsThem) {
  std::vector<std::optional<std::string>> seen;
  std::string primary;
  // The drag ends beyond the right edge of the line that begins the wrapped one: its
  // first display line only.
  run({[] { t::set_clipboard_text("vorher"); }, drag(1, 0, 2000, 1), look(seen), press('C', t::ctrl), look(seen),
       [&] {
         char buffer[512] = {};
         XrGetPrimaryText(buffer, sizeof buffer);
         primary = buffer;
       }});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::optional<std::string>("vorher")) << "the drag alone leaves the clipboard";
  ASSERT_TRUE(seen[1].has_value());
  const std::string& copied = *seen[1];
  EXPECT_EQ(copied.substr(0, 13), "Erste Zeile\r\n");
  EXPECT_EQ(kWide.substr(0, copied.size() - 13), copied.substr(13)) << "the wide line as the file holds it: " << copied;
  EXPECT_GT(copied.size(), 20u);
  EXPECT_EQ(primary, copied) << "the drag offered the same bytes as the primary selection";
}

TEST_F(Copy, AWrappedLineIsCopiedAsOneAndANulGoesOverAsABlank) {
  std::vector<std::optional<std::string>> seen;
  // From the first line's start to below the last line: all of the body.
  run({drag(1, 0, 1, 40), press('C', t::ctrl), look(seen)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::optional<std::string>("Erste Zeile\r\n" + kWide + "\r\nDritte Zeile mit Null Byte\r\n"));
}

TEST_F(Copy, WithNothingSelectedAndWithCtrlInsertTheClipboardStaysAsItWas) {
  std::vector<std::optional<std::string>> seen;
  // The click is far enough from the next press that the two make no double click.
  run({[] { t::set_clipboard_text("vorher"); }, press('C', t::ctrl), look(seen), drag(200, 2, 200, 2),
       press('C', t::ctrl), look(seen), drag(1, 0, 2000, 0), press(VK_INSERT, t::ctrl), look(seen),
       press('C', t::ctrl), look(seen)});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::optional<std::string>("vorher")) << "nothing selected yet";
  EXPECT_EQ(seen[1], std::optional<std::string>("vorher")) << "a click without a drag selects nothing";
  EXPECT_EQ(seen[2], std::optional<std::string>("vorher")) << "Ctrl+Insert keeps the command of its table";
  EXPECT_EQ(seen[3], std::optional<std::string>("Erste Zeile"));
}

}  // namespace
