// Scrolling in the message centre as a user does it: the next message shown from its
// first line while a switch keeps the place in the same message.
#include "ui/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

std::string long_mail(const std::string& subject, int body_lines) {
  std::string s = "From: a\r\nSubject: " + subject + "\r\nStatus: Read\r\n\r\n";
  for (int i = 0; i < body_lines; ++i) s += subject + " Zeile " + std::to_string(i) + "\r\n";
  return s;
}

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
  auto key = [](UINT vk, unsigned mods = t::none) { return [=] { t::press(vk, mods); }; };
  run({[&] { SetFocus(main()); }, key(VK_NEXT), key(VK_NEXT), key(VK_NEXT), look, key(VK_F12), look,
       key(VK_DOWN, t::ctrl), look, [&] { seen.push_back(list_selection()); }});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_GT(seen[0], 0) << "paged down in the first message";
  EXPECT_EQ(seen[1], seen[0]) << "the header switch keeps the place";
  EXPECT_EQ(seen[2], 0) << "the second message from its first line";
  EXPECT_EQ(seen[3], 1);
}

}  // namespace
