// The viewer's selection on the desktop, under openbox: dragged through the server with
// xdotool, copied with Ctrl+C, and read by another client (xclip) from the clipboard and
// as the primary selection, converted to UTF-8 with LF line ends; a copy larger than the
// server's largest request goes by INCR and arrives whole; a clipboard manager keeps the
// copy once the message centre has ended.
#include <memory>
#include <string>

#include "host_fixture.h"
#include "support/fixtures.h"

namespace xrtest::x11 {
namespace {

// The viewer's text in the X window: the menu bar (19), the panes above the viewer (30,
// 20 and the list's 100), the viewer's border (1); lines of the font the settings name,
// DejaVu Sans Mono of 14 pixels, 14 high.
constexpr int kMenuBar = 19, kViewerText = 151, kLine = 14;
// x in the X window at the viewer's right edge: a line cut there is selected to its end.
constexpr int kRightEdge = 471;

int band_y(int band) { return kMenuBar + kViewerText + band * kLine + kLine / 2; }

// The message: two short lines with letters Windows-1252 holds, then seven long runs
// without a blank (each one display line, cut at the edge): 420,000 bytes and more. Its
// ten lines fit the viewer of the first opening, which has no scroll bar then.
const std::string kShort = "Gr\xFC\xDF" "e aus M\xFCnchen, 73 de DL1ABC";
std::string long_line(int n) { return "L" + std::to_string(n) + ":" + std::string(60000, static_cast<char>('a' + n)); }

class CopyOnDesktop : public MessageCentreOnX11 {
 protected:
  void SetUp() override {
    MessageCentreOnX11::SetUp();
    if (IsSkipped()) return;
    wm_ = std::make_unique<Openbox>();
    ASSERT_TRUE(wm_->running()) << "openbox did not start (scripts/deps installs it)";
    base_ = dir_.folder("base");
    std::string text = "From: dl1abc@db0xyz\r\nSubject: Lang\r\nStatus: Read\r\n\r\n" + kShort + "\r\nzweite Zeile\r\n";
    for (int n = 0; n < 7; ++n) text += long_line(n) + "\r\n";
    dir_.folder("base/mail/Eingang");
    write_file(base_ + "/xr.ini", "[XR]\r\nF=DejaVu Sans Mono\r\nG=14\r\n");
    write_file(base_ + "/mail/Eingang/00000001", text);
  }

  // Another client's view of a selection, while xr-host serves it; with `owned` false a
  // selection that nobody holds reads as empty.
  std::string xclip_out(const std::string& selection, bool owned = true) {
    std::string out = dir_.file("xclip.out"), err = dir_.file("xclip.err");
    Process reader("xclip -o -selection " + selection, out, err);
    const int status = reader.wait(15000);
    if (owned) {
      EXPECT_EQ(status, 0) << read_file(err);
    }
    return status == 0 ? read_file(out) : std::string();
  }

  // Presses in one band at x, moves, and lets go in another band at x2.
  static void drag(unsigned long id, int x1, int band1, int x2, int band2) {
    const std::string w = " --window " + hex(id) + " ";
    auto at = [](int x, int band) { return std::to_string(x) + " " + std::to_string(band_y(band)); };
    ASSERT_EQ(run("xdotool mousemove" + w + at(x1, band1) + " mousedown 1 mousemove" + w + at(x2, (band1 + band2) / 2) +
                  " mousemove" + w + at(x2, band2) + " mouseup 1")
                  .status,
              0);
  }

  // The viewer shows the message: ink in its first line.
  static bool message_shown(unsigned long id) {
    Picture shot;
    if (!screenshot(id, &shot) || shot.height <= band_y(0)) return false;
    for (int x = 2; x < 200; ++x)
      if ((shot.at(x, band_y(0)) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
  }

  std::unique_ptr<Openbox> wm_;
  std::string base_;
};

TEST_F(CopyOnDesktop, TheSelectionIsTheClipboardsAndThePrimarySelectionsForAnotherClient) {
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process run_host(environment() + host_ + " --base " + base_, out, err);
  unsigned long main = find_window("Depeschenhaus", 15000);
  ASSERT_NE(main, 0u) << read_file(err);
  ASSERT_TRUE(pump_until([&] { return focused_window() == main && message_shown(main); }, 15000))
      << "the message centre has the keyboard and shows the message";

  // The first two lines, from the start of the first to the right edge at the second.
  const std::string twoLines = "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen, 73 de DL1ABC\nzweite Zeile";
  drag(main, 1, 0, kRightEdge, 1);
  const std::string offered = xclip_out("primary");
  EXPECT_TRUE(offered == twoLines) << "the end of a drag offers the selection as the primary selection: "
                                   << offered.substr(0, 200);
  const std::string before = xclip_out("clipboard", false);
  ASSERT_EQ(run("xdotool key --window " + hex(main) + " ctrl+c").status, 0);
  std::string copied;
  EXPECT_TRUE(pump_until([&] { return (copied = xclip_out("clipboard")) != before; }, 10000));
  EXPECT_TRUE(copied == twoLines) << copied.substr(0, 200);

  // The seven long lines, each cut at the right edge: far more than one request holds.
  std::string big;
  for (int n = 0; n < 7; ++n) big += (n ? "\n" : "") + long_line(n);
  drag(main, 1, 2, kRightEdge, 8);
  ASSERT_EQ(run("xdotool key --window " + hex(main) + " ctrl+c").status, 0);
  EXPECT_TRUE(pump_until([&] { return (copied = xclip_out("clipboard")).size() == big.size(); }, 15000))
      << copied.size() << " bytes, not " << big.size();
  EXPECT_TRUE(copied == big) << "the large copy arrived whole, by INCR";
  const std::string primary = xclip_out("primary");
  EXPECT_EQ(primary.size(), big.size());
  EXPECT_TRUE(primary == big);

  end_with_alt_x(main);
  EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
}

// A clipboard manager (the tests' own, which answers SAVE_TARGETS as the freedesktop
// convention asks) takes the copy over when the message centre closes.
TEST_F(CopyOnDesktop, AClipboardManagerKeepsTheCopyWhenTheMessageCentreEnds) {
  std::string manager_out = dir_.file("manager.out"), manager_err = dir_.file("manager.err");
  Process manager(XR_BIN_DIR "/x11_clipboard_manager", manager_out, manager_err);
  ASSERT_TRUE(pump_until([&] { return read_file(manager_out).find("ready") != std::string::npos; }, 5000));
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process run_host(environment() + host_ + " --base " + base_, out, err);
  unsigned long main = find_window("Depeschenhaus", 15000);
  ASSERT_NE(main, 0u) << read_file(err);
  ASSERT_TRUE(pump_until([&] { return focused_window() == main && message_shown(main); }, 15000));
  drag(main, 1, 0, kRightEdge, 0);
  ASSERT_EQ(run("xdotool key --window " + hex(main) + " ctrl+c").status, 0);
  const std::string line = "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen, 73 de DL1ABC";
  EXPECT_TRUE(pump_until([&] { return xclip_out("clipboard", false) == line; }, 10000));
  end_with_alt_x(main);
  EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
  EXPECT_EQ(manager.wait(10000), 0) << read_file(manager_err);
  EXPECT_NE(read_file(manager_out).find("saved " + std::to_string(line.size()) + " " + line), std::string::npos)
      << read_file(manager_out);
}

}  // namespace
}  // namespace xrtest::x11
