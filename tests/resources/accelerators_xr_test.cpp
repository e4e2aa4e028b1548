// The message centre's accelerator table "XR" as the library registers it, against keys
// pressed through the layer's input path: every key of the table gives its documented
// command, once; the keys the main window and the panes handle themselves give none.
#include <set>
#include <string>
#include <vector>

#include "common/vocabulary.h"
#include "resources/resources.h"
#include "support/key_presses.h"
#include "support/window_fixture.h"

using xrtest::KeyPress;
using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// Keeps the library's resources registered for the length of a test, because both the accelerator
// table and its handle are reached through the module instance.
class XrAcceleratorTable : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    // Registration has to come before the load, which looks the table up under the same instance.
    // If either assertion fails here, the framework skips the test body.
    ASSERT_TRUE(RegisterLibraryResources(instance()));
    table = LoadAcceleratorsA(instance(), XrResourceName);
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the resources go first, while the base fixture is
    // still up.
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }
  HACCEL table = nullptr;
};

// The commands as the table is documented.
std::vector<KeyPress> key_rows() {
  // A command of 0 means that the key must give none. The Alt+x rows depend on the character's
  // case: x gives 100 and X gives 278, so Shift and Caps Lock together cancel out and give 100
  // again. Rows ending in true are typed as a character, whose own case decides whatever Caps Lock
  // says. Ctrl+C gives 470 with or without Caps Lock.
  std::vector<KeyPress> rows = {
      {"Ctrl+Up", VK_UP, t::ctrl, false, 200},
      {"Ctrl+Down", VK_DOWN, t::ctrl, false, 201},
      {"Alt+Up", VK_UP, t::alt, false, 202},
      {"Alt+Down", VK_DOWN, t::alt, false, 203},
      {"Ctrl+Alt+Up", VK_UP, t::ctrl | t::alt, false, 204},
      {"Ctrl+Alt+Down", VK_DOWN, t::ctrl | t::alt, false, 205},
      {"Ctrl+Alt+Shift+Up", VK_UP, t::ctrl | t::alt | t::shift, false, 206},
      {"Ctrl+Alt+Shift+Down", VK_DOWN, t::ctrl | t::alt | t::shift, false, 207},
      {"Ctrl+Shift+Down", VK_DOWN, t::ctrl | t::shift, false, 270},
      {"Ctrl+Shift+Up", VK_UP, t::ctrl | t::shift, false, 271},
      {"Shift+Down", VK_DOWN, t::shift, false, 320},
      {"Shift+Up", VK_UP, t::shift, false, 321},
      {"Shift+Right", VK_RIGHT, t::shift, false, 322},
      {"Shift+Left", VK_LEFT, t::shift, false, 323},
      {"Shift+Home", VK_HOME, t::shift, false, 324},
      {"Shift+End", VK_END, t::shift, false, 325},
      {"Ctrl+Left", VK_LEFT, t::ctrl, false, 247},
      {"Ctrl+Right", VK_RIGHT, t::ctrl, false, 248},
      {"Ctrl+Tab", VK_TAB, t::ctrl, false, 111},
      {"Ctrl+Shift+Tab", VK_TAB, t::ctrl | t::shift, false, 112},
      {"Shift+Insert", VK_INSERT, t::shift, false, 113},
      {"Ctrl+Insert", VK_INSERT, t::ctrl, false, 220},
      {"Ctrl+Page Up", VK_PRIOR, t::ctrl, false, 123},
      {"Ctrl+Page Down", VK_NEXT, t::ctrl, false, 124},
      {"Ctrl+Home", VK_HOME, t::ctrl, false, 125},
      {"Ctrl+End", VK_END, t::ctrl, false, 126},
      {"keypad divide", VK_DIVIDE, t::none, false, 200},
      {"keypad multiply", VK_MULTIPLY, t::none, false, 201},
      {"keypad add", VK_ADD, t::none, false, 208},
      {"keypad subtract", VK_SUBTRACT, t::none, false, 209},
      {"Ctrl + keypad add", VK_ADD, t::ctrl, false, 212},
      {"Ctrl + keypad subtract", VK_SUBTRACT, t::ctrl, false, 213},
      {"Alt+Enter", VK_RETURN, t::alt, false, 326},
      {"Shift+Enter", VK_RETURN, t::shift, false, 377},
      {"Ctrl+Shift+Enter", VK_RETURN, t::ctrl | t::shift, false, 376},
      {"Ctrl+Alt+F5", VK_F5, t::ctrl | t::alt, false, 0},
      {"Alt+x closes", 'X', t::alt, false, 100},
      {"Alt+Shift+x goes to the host", 'X', t::alt | t::shift, false, 278},
      {"Alt+x with Caps Lock goes to the host", 'X', t::alt, true, 278},
      {"Alt+Shift+x with Caps Lock closes", 'X', t::alt | t::shift, true, 100},
      {"typed Alt+X", 'X', t::alt, false, 278, true},
      {"typed Alt+x with Caps Lock", 'x', t::alt, true, 100, true},
      {"Ctrl+Alt+x", 'X', t::ctrl | t::alt, false, 0},
      {"plain x", 'X', t::none, false, 0},
      {"Alt+Shift+0 is Alt+)", '0', t::alt | t::shift, false, 0},
      // The reader's tools: Ctrl and a letter, with no other modifier.
      {"Ctrl+C copies the viewer's text", 'C', t::ctrl, false, 470},
      {"Ctrl+C with Caps Lock", 'C', t::ctrl, true, 470},
      {"Ctrl+F finds", 'F', t::ctrl, false, 471},
      {"Ctrl+G finds again", 'G', t::ctrl, false, 472},
      {"Ctrl+Shift+C", 'C', t::ctrl | t::shift, false, 0},
      {"Ctrl+Alt+F", 'F', t::ctrl | t::alt, false, 0},
      {"plain c", 'C', t::none, false, 0},
      {"Ctrl+V", 'V', t::ctrl, false, 0},
      // The keys of the main window, the message list and the folder selector stay theirs.
      {"Tab", VK_TAB, t::none, false, 0},
      {"Up", VK_UP, t::none, false, 0},
      {"Down", VK_DOWN, t::none, false, 0},
      {"Page Up", VK_PRIOR, t::none, false, 0},
      {"Page Down", VK_NEXT, t::none, false, 0},
      {"Delete", VK_DELETE, t::none, false, 0},
      {"Enter", VK_RETURN, t::none, false, 0},
      {"Insert", VK_INSERT, t::none, false, 0},
  };
  // The virtual key codes of the digits equal their characters, so '0' + digit serves as the key:
  // Alt+0 expects 450 and Alt+9 expects 459.
  for (int digit = 0; digit <= 9; ++digit)
    rows.push_back({"Alt+" + std::to_string(digit), static_cast<UINT>('0' + digit), t::alt, false, 450 + digit});
  // Indexed from Ctrl+F1 at 0. A list is needed because Ctrl+F5 (242) and Ctrl+F6 (236) break the
  // run from 431 to 442.
  const int ctrl_commands[12] = {431, 432, 433, 434, 242, 236, 437, 438, 439, 440, 441, 442};
  // The function key codes are consecutive. At i = 11 the rows are F12 with 412, Ctrl+F12 with 442
  // and Shift+F12 with 142.
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(i + 1);
    rows.push_back({"F" + n, static_cast<UINT>(VK_F1 + i), t::none, false, 401 + i});
    rows.push_back({"Ctrl+F" + n, static_cast<UINT>(VK_F1 + i), t::ctrl, false, ctrl_commands[i]});
    rows.push_back({"Shift+F" + n, static_cast<UINT>(VK_F1 + i), t::shift, false, 131 + i});
  }
  return rows;
}

// Plays each row into a window of its own and compares the commands that arrive there, then checks
// that the rows and the table cover the same commands.
TEST_F(XrAcceleratorTable, KeysGiveTheirDocumentedCommands) {
  std::set<int> pressed;
  for (const KeyPress& row : key_rows()) {
    // Every row starts from a fresh fixture. The loop only ever switches Caps Lock on, so a row
    // without it relies on this call to begin with it off.
    SetUp();
    HWND main = top();
    if (row.caps) t::set_caps_lock(true);
    // Drains what creating the window queued, so that after the clear the log holds only what the
    // key press causes.
    xrtest::pump_translating(main, table);
    Recorder::clear();
    row.play();
    xrtest::pump_translating(main, table);
    std::vector<WORD> expected;
    if (row.command) expected.push_back(static_cast<WORD>(row.command));
    // Comparing whole lists also catches a command given twice, and an empty list demands silence
    // for rows with command 0.
    EXPECT_EQ(xrtest::accelerator_commands(main), expected) << row.name;
    // Noted even if the comparison above failed, since this set records which commands have a row,
    // not which ones worked.
    if (row.command) pressed.insert(row.command);
  }
  std::set<int> tabled;
  for (int i = 0; i < XrAcceleratorCount; ++i) tabled.insert(XrAccelerators[i].cmd);
  // Sets are compared because several keys may share a command, as Ctrl+Up and keypad divide share
  // 200. Equality works both ways: a table entry without a row fails, and so does a row whose
  // command the table lacks.
  EXPECT_EQ(pressed, tabled) << "every command of the table has a row here";
}

}  // namespace
