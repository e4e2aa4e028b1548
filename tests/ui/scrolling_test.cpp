// Scrolling in the message centre as a user does it: the next message shown from its
// first line while a switch keeps the place in the same message, and the wheel turning
// the pane under the pointer, whichever has the focus.
#include <cstdio>

#include "ui/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// Puts the subject into each body line as well. With 200 lines the body is far longer than the
// viewer; with 1 it only fills the list.
std::string long_mail(const std::string& subject, int body_lines) {
  std::string s = "From: a\r\nSubject: " + subject + "\r\nStatus: Read\r\n\r\n";
  for (int i = 0; i < body_lines; ++i) s += subject + " Zeile " + std::to_string(i) + "\r\n";
  return s;
}

// Opens folder a with two messages of 200 lines, both long enough to scroll, so a position carried
// over from the first to the second would show.
class Scrolling : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nR=800\r\nB=500\r\nd=Mail:a\r\n");
    message("a", "00000001", long_mail("Erste", 200));
    message("a", "00000002", long_mail("Zweite", 200));
  }
  int position() const { return GetScrollPos(session()->viewer, SB_VERT); }
};

TEST_F(Scrolling, TheNextMessageOpensAtItsFirstLineASwitchKeepsThePlace) {
  std::vector<int> seen;
  auto look = [&] { seen.push_back(position()); };
  // Turns a key into a step for run. The step runs after this lambda has returned, so it has to
  // copy the key and modifiers instead of referring to them.
  auto key = [](UINT vk, unsigned mods = t::none) { return [=] { t::press(vk, mods); }; };
  // Looks three times: after paging down, after F12, and after moving to the next message. The
  // fourth value added to seen is the list selection, not a scroll position.
  run({[&] { SetFocus(main()); }, key(VK_NEXT), key(VK_NEXT), key(VK_NEXT), look, key(VK_F12), look,
       key(VK_DOWN, t::ctrl), look, [&] { seen.push_back(list_selection()); }});
  // Stops the test here if a step did not run, since the checks below index into the vector.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_GT(seen[0], 0) << "paged down in the first message";
  EXPECT_EQ(seen[1], seen[0]) << "the header switch keeps the place";
  EXPECT_EQ(seen[2], 0) << "the second message from its first line";
  EXPECT_EQ(seen[3], 1);
}

TEST_F(Scrolling, TheWheelTurnsThePaneUnderThePointer) {
  // Adds 38 short messages to the two long ones, so that the list has 40 lines and can scroll.
  for (int i = 3; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d", i);
    message("a", name, long_mail("Kurz", 1));
  }
  // A client rectangle starts at 0, 0, so half its right and bottom edges give the centre in the
  // pane's own coordinates.
  auto centre_of = [](HWND pane) {
    RECT r;
    GetClientRect(pane, &r);
    return POINT{r.right / 2, r.bottom / 2};
  };
  // Records both panes and the selection at each look, so the checks can also show that the pane
  // away from the pointer did not move.
  struct Seen {
    int viewer, listTop, selection;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    seen.push_back({position(), static_cast<int>(SendMessageA(session()->messageList, LB_GETTOPINDEX, 0, 0)),
                    list_selection()});
  };
  // In each of the first two turns the focus is somewhere other than the pane under the pointer,
  // so a wheel message that followed the focus would move the wrong one.
  run({[&] { SetFocus(session()->messageList); },
       [&] { t::wheel(session()->viewer, centre_of(session()->viewer), -2); }, look,
       [&] { SetFocus(main()); },
       [&] { t::wheel(session()->messageList, centre_of(session()->messageList), -1); }, look,
       [&] { t::wheel(session()->viewer, centre_of(session()->viewer), 1); }, look});
  ASSERT_EQ(seen.size(), 3u);
  // A notch is worth three lines: two down give 6 here, one over the list gives a top line of 3,
  // and one back up takes the viewer from 6 to 3.
  EXPECT_EQ(seen[0].viewer, 6) << "two notches toward the user over the viewer, the list focused";
  EXPECT_EQ(seen[0].listTop, 0);
  EXPECT_EQ(seen[1].listTop, 3) << "a notch over the list, the main window focused";
  EXPECT_EQ(seen[1].viewer, 6);
  EXPECT_EQ(seen[1].selection, 0) << "the wheel scrolls the list, it does not select";
  EXPECT_EQ(seen[2].viewer, 3) << "away from the user: up";
}

}  // namespace
