// The message centre's menu "XR" as the library registers it: its drop-downs with their
// commands in the documented order, every entry chosen by its mnemonic, and every
// shortcut it shows given by the accelerator table "XR" for that entry.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vocabulary.h"
#include "resources/resources.h"
#include "support/key_presses.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// The menu commands `h` received.
std::vector<WORD> commands(HWND h) {
  std::vector<WORD> out;
  for (const auto& r : Recorder::log())
    if (r.hwnd == h && r.msg == WM_COMMAND) out.push_back(LOWORD(r.wp));
  return out;
}

class XrMenuTest : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    ASSERT_TRUE(RegisterLibraryResources(instance()));
  }
  void TearDown() override {
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }
  // A recording window with the menu bar "XR", painted, with an empty log.
  HWND window_with_menu() {
    HWND h = top(10, 10, 600, 300);
    EXPECT_TRUE(SetMenu(h, LoadMenuA(instance(), XrResourceName)));
    t::run_until_idle();
    Recorder::clear();
    return h;
  }
};

TEST_F(XrMenuTest, FourDropDownsWithTheirCommandsInOrder) {
  HMENU bar = LoadMenuA(instance(), XrResourceName);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  const struct {
    int position;
    std::vector<UINT> ids;  // 0: a separator
  } rows[] = {{0, {100}}, {1, {404, 409, 410, 402, 0, 405, 406, 408, 0, 470, 471, 472}}, {2, {901, 904, 0, 902}}, {3, {910}}};
  for (const auto& row : rows) {
    HMENU sub = GetSubMenu(bar, row.position);
    ASSERT_NE(sub, nullptr) << row.position;
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
      ids.push_back(GetMenuItemID(sub, i));
      EXPECT_EQ(GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION), ids.back() ? 0u : UINT{MF_SEPARATOR})
          << row.position << "/" << i << ": enabled and unchecked as loaded";
    }
    EXPECT_EQ(ids, row.ids) << row.position;
  }
}

TEST_F(XrMenuTest, EveryEntryIsChosenByItsMnemonic) {
  const struct {
    const char* entry;
    char title;                 // the drop-down's mnemonic, with Alt
    std::function<void()> key;  // in the drop-down
    WORD command;
  } rows[] = {
      {"&Schlie\xDF" "en", 'D', [] { t::press('S'); }, 100},
      {"Neu (no mnemonic, the first entry)", 'B', [] { t::press(VK_RETURN); }, 404},
      {"Antworten an &Absender", 'B', [] { t::press('A'); }, 409},
      {"Antworten in News&group", 'B', [] { t::press('G'); }, 410},
      {"&Forward", 'B', [] { t::press('F'); }, 402},
      {"&Kopieren", 'B', [] { t::press('K'); }, 405},
      {"&Verschieben", 'B', [] { t::press('V'); }, 406},
      {"L&\xF6schen", 'B', [] { t::type_char(0xF6); }, 408},
      {"mit &Header", 'A', [] { t::press('H'); }, 901},
      {"mit &Farbe", 'A', [] { t::press('F'); }, 904},
      {"&base64-Encoding", 'A', [] { t::press('B'); }, 902},
      {"&Markieren", 'O', [] { t::press('M'); }, 910},
  };
  for (const auto& row : rows) {
    SetUp();
    HWND h = window_with_menu();
    xrtest::ModalScript script({row.key});
    t::press(static_cast<UINT>(row.title), t::alt);
    t::run_until_idle();
    EXPECT_EQ(commands(h), std::vector<WORD>{row.command}) << row.entry;
    EXPECT_EQ(script.steps_run(), 1u) << row.entry;
  }
}

// Presses a shortcut as the menu shows it ("F5", "Alt+X", "Strg+F"); false for a form it
// does not know.
bool press_shortcut(std::string_view shortcut) {
  if (shortcut.size() == 5 && shortcut.substr(0, 4) == "Alt+") {
    // Shown in capitals, as menus show letters; typed as the letter itself.
    t::type_char(static_cast<BYTE>(shortcut[4] - 'A' + 'a'), t::alt);
    return true;
  }
  // A German keyboard's "Strg" is Ctrl.
  if (shortcut.size() == 6 && shortcut.substr(0, 5) == "Strg+") {
    t::press(static_cast<UINT>(shortcut[5]), t::ctrl);
    return true;
  }
  if (shortcut.size() >= 2 && shortcut[0] == 'F') {
    int n = std::stoi(std::string(shortcut.substr(1)));
    if (n < 1 || n > 12) return false;
    t::press(static_cast<UINT>(VK_F1 + n - 1));
    return true;
  }
  return false;
}

TEST_F(XrMenuTest, EveryShortcutShownGivesItsEntrysCommand) {
  HACCEL table = LoadAcceleratorsA(instance(), XrResourceName);
  ASSERT_NE(table, nullptr);
  int shortcuts = 0;
  for (int i = 0; i < XrMenuCount; ++i) {
    const MENUITEMTEMPLATEA& entry = XrMenu[i];
    std::string_view text = entry.text ? entry.text : "";
    size_t tab = text.find('\t');
    if (tab == std::string_view::npos) continue;
    ++shortcuts;
    SetUp();
    HWND main = top();
    Recorder::clear();
    ASSERT_TRUE(press_shortcut(text.substr(tab + 1))) << text;
    xrtest::pump_translating(main, table);
    // F12 has a command of its own, which the main window takes as the header entry's.
    WORD given = entry.id == 901 ? 412 : entry.id;
    EXPECT_EQ(xrtest::accelerator_commands(main), std::vector<WORD>{given}) << text;
  }
  EXPECT_EQ(shortcuts, 12) << "the entries with a shortcut: Schließen, Neu, the replies, Forward, "
                              "Kopieren, Verschieben, Löschen, mit Header, Text kopieren, Suchen, Weitersuchen";
}

}  // namespace
