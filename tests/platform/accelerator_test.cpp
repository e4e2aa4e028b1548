// Accelerators: the message centre's table against keys pressed through the real input
// path, translated by a loop like the message centre's for its main window - the command
// each key gives, exactly once and to that window, or none.
#include <functional>

#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

constexpr BYTE V = FVIRTKEY;
constexpr BYTE S = FSHIFT;
constexpr BYTE C = FCONTROL;
constexpr BYTE A = FALT;

// The message centre's table "XR".
const ACCEL kXr[] = {
    {A, 'x', 100}, {A, 'X', 278},
    {A, '0', 450}, {A, '1', 451}, {A, '2', 452}, {A, '3', 453}, {A, '4', 454},
    {A, '5', 455}, {A, '6', 456}, {A, '7', 457}, {A, '8', 458}, {A, '9', 459},
    {V | C, VK_UP, 200}, {V | C, VK_DOWN, 201}, {V | C, VK_TAB, 111}, {V | C | S, VK_TAB, 112},
    {V | S, VK_INSERT, 113}, {V | A, VK_UP, 202}, {V | A, VK_DOWN, 203},
    {V | C | A, VK_UP, 204}, {V | C | A, VK_DOWN, 205},
    {V | C | S, VK_DOWN, 270}, {V | C | S, VK_UP, 271},
    {V | C | A | S, VK_UP, 206}, {V | C | A | S, VK_DOWN, 207},
    {V | C, VK_LEFT, 247}, {V | C, VK_RIGHT, 248},
    {V, VK_DIVIDE, 200}, {V, VK_MULTIPLY, 201}, {V, VK_ADD, 208}, {V, VK_SUBTRACT, 209},
    {V | C, VK_ADD, 212}, {V | C, VK_SUBTRACT, 213}, {V | C, VK_INSERT, 220},
    {V | C, VK_PRIOR, 123}, {V | C, VK_NEXT, 124}, {V | C, VK_HOME, 125}, {V | C, VK_END, 126},
    {V, VK_F1, 401}, {V, VK_F2, 402}, {V, VK_F3, 403}, {V, VK_F4, 404}, {V, VK_F5, 405}, {V, VK_F6, 406},
    {V, VK_F7, 407}, {V, VK_F8, 408}, {V, VK_F9, 409}, {V, VK_F10, 410}, {V, VK_F11, 411}, {V, VK_F12, 412},
    {V | C, VK_F1, 431}, {V | C, VK_F2, 432}, {V | C, VK_F3, 433}, {V | C, VK_F4, 434},
    {V | C, VK_F5, 242}, {V | C, VK_F6, 236}, {V | C, VK_F7, 437}, {V | C, VK_F8, 438},
    {V | C, VK_F9, 439}, {V | C, VK_F10, 440}, {V | C, VK_F11, 441}, {V | C, VK_F12, 442},
    {V | S, VK_DOWN, 320}, {V | S, VK_UP, 321}, {V | S, VK_RIGHT, 322}, {V | S, VK_LEFT, 323},
    {V | S, VK_HOME, 324}, {V | S, VK_END, 325},
    {V | A, VK_RETURN, 326}, {V | S, VK_RETURN, 377}, {V | C | S, VK_RETURN, 376},
    {V | S, VK_F1, 131}, {V | S, VK_F2, 132}, {V | S, VK_F3, 133}, {V | S, VK_F4, 134},
    {V | S, VK_F5, 135}, {V | S, VK_F6, 136}, {V | S, VK_F7, 137}, {V | S, VK_F8, 138},
    {V | S, VK_F9, 139}, {V | S, VK_F10, 140}, {V | S, VK_F11, 141}, {V | S, VK_F12, 142},
};

const ACCEL kTwice[] = {{V, VK_F1, 1}, {V, VK_F1, 2}};

const MENUITEMTEMPLATEA kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Bearbeiten"},
    {MF_GRAYED, 405, "&Kopieren\tF5"},
    {MF_END, 406, "&Verschieben\tF6"},
};

// The message centre's loop: every message of the thread is offered to the table for
// the main window first.
void pump(HWND main, HACCEL table) {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorA(main, table, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// The accelerator commands `h` received; each must come as the platform's accelerators send it.
std::vector<WORD> commands(HWND h) {
  std::vector<WORD> out;
  for (const auto& r : Recorder::log()) {
    if (r.hwnd != h || r.msg != WM_COMMAND) continue;
    EXPECT_EQ(HIWORD(r.wp), 1) << "an accelerator's command has notification 1";
    EXPECT_EQ(r.lp, 0);
    out.push_back(LOWORD(r.wp));
  }
  return out;
}

bool got_characters(HWND h) {
  auto chars = Recorder::messages(h, {WM_CHAR, WM_SYSCHAR});
  return !chars.empty();
}

class Accelerators : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    const RESOURCEENTRYA entries[] = {
        {RESOURCE_ACCELERATORS, "XR", kXr, static_cast<int>(std::size(kXr))},
        {RESOURCE_ACCELERATORS, "TWICE", kTwice, static_cast<int>(std::size(kTwice))},
        {RESOURCE_ACCELERATORS, "EMPTY", kXr, 0},
        {RESOURCE_MENU, "XR", kMenu, static_cast<int>(std::size(kMenu))},
    };
    RegisterModuleResources(instance(), entries, static_cast<int>(std::size(entries)));
    table = LoadAcceleratorsA(instance(), "XR");
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }
  HACCEL table = nullptr;
};

struct Press {
  std::string name;
  UINT vk;
  unsigned mods;
  bool caps;
  int command;  // 0: none
  bool typed = false;  // vk is a character given to type_char
};

std::vector<Press> key_rows() {
  std::vector<Press> rows = {
      {"Ctrl+Up", VK_UP, t::ctrl, false, 200},
      {"Ctrl+Down", VK_DOWN, t::ctrl, false, 201},
      {"Alt+Up", VK_UP, t::alt, false, 202},
      {"Ctrl+Alt+Up", VK_UP, t::ctrl | t::alt, false, 204},
      {"Ctrl+Alt+Down", VK_DOWN, t::ctrl | t::alt, false, 205},
      {"Ctrl+Alt+Shift+Up", VK_UP, t::ctrl | t::alt | t::shift, false, 206},
      {"Ctrl+Alt+Shift+Down", VK_DOWN, t::ctrl | t::alt | t::shift, false, 207},
      {"Ctrl+Shift+Up", VK_UP, t::ctrl | t::shift, false, 271},
      {"Shift+Up", VK_UP, t::shift, false, 321},
      {"Shift+Down", VK_DOWN, t::shift, false, 320},
      {"Up alone", VK_UP, t::none, false, 0},
      {"Ctrl+Left", VK_LEFT, t::ctrl, false, 247},
      {"Ctrl+Tab", VK_TAB, t::ctrl, false, 111},
      {"Ctrl+Shift+Tab", VK_TAB, t::ctrl | t::shift, false, 112},
      {"Shift+Insert", VK_INSERT, t::shift, false, 113},
      {"Ctrl+Insert", VK_INSERT, t::ctrl, false, 220},
      {"Insert alone", VK_INSERT, t::none, false, 0},
      {"Ctrl+Page Up", VK_PRIOR, t::ctrl, false, 123},
      {"Ctrl+End", VK_END, t::ctrl, false, 126},
      {"Shift+Home", VK_HOME, t::shift, false, 324},
      {"keypad divide", VK_DIVIDE, t::none, false, 200},
      {"keypad multiply", VK_MULTIPLY, t::none, false, 201},
      {"keypad add", VK_ADD, t::none, false, 208},
      {"keypad subtract", VK_SUBTRACT, t::none, false, 209},
      {"Ctrl + keypad add", VK_ADD, t::ctrl, false, 212},
      {"Ctrl + keypad subtract", VK_SUBTRACT, t::ctrl, false, 213},
      {"Shift + keypad add", VK_ADD, t::shift, false, 0},
      {"Alt+Enter", VK_RETURN, t::alt, false, 326},
      {"Shift+Enter", VK_RETURN, t::shift, false, 377},
      {"Ctrl+Shift+Enter", VK_RETURN, t::ctrl | t::shift, false, 376},
      {"Enter alone", VK_RETURN, t::none, false, 0},
      {"Ctrl+Alt+F5", VK_F5, t::ctrl | t::alt, false, 0},
      {"Alt+x", 'X', t::alt, false, 100},
      {"Alt+Shift+x", 'X', t::alt | t::shift, false, 278},
      {"Alt+x with Caps Lock", 'X', t::alt, true, 278},
      {"Alt+Shift+x with Caps Lock", 'X', t::alt | t::shift, true, 100},
      {"Ctrl+Alt+x types nothing", 'X', t::ctrl | t::alt, false, 0},
      {"plain x", 'X', t::none, false, 0},
      {"plain X", 'X', t::shift, false, 0},
      {"Alt+0", '0', t::alt, false, 450},
      {"Alt+9", '9', t::alt, false, 459},
      {"plain 0", '0', t::none, false, 0},
      {"Alt+Shift+0 is Alt+)", '0', t::alt | t::shift, false, 0},
      {"typed Alt+X", 'X', t::alt, false, 278, true},
      {"typed Alt+x with Caps Lock", 'x', t::alt, true, 100, true},
  };
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(i + 1);
    static const int ctrl_commands[12] = {431, 432, 433, 434, 242, 236, 437, 438, 439, 440, 441, 442};
    rows.push_back({"F" + n, static_cast<UINT>(VK_F1 + i), t::none, false, 401 + i});
    rows.push_back({"Ctrl+F" + n, static_cast<UINT>(VK_F1 + i), t::ctrl, false, ctrl_commands[i]});
    rows.push_back({"Shift+F" + n, static_cast<UINT>(VK_F1 + i), t::shift, false, 131 + i});
  }
  return rows;
}

TEST_F(Accelerators, KeysGiveTheirCommands) {
  for (const Press& row : key_rows()) {
    SetUp();
    HWND main = top();
    if (row.caps) t::set_caps_lock(true);
    pump(main, table);
    Recorder::clear();
    if (row.typed)
      t::type_char(static_cast<BYTE>(row.vk), row.mods);
    else
      t::press(row.vk, row.mods);
    pump(main, table);
    std::vector<WORD> expected;
    if (row.command) expected.push_back(static_cast<WORD>(row.command));
    EXPECT_EQ(commands(main), expected) << row.name;
    if (row.command) {
      EXPECT_FALSE(got_characters(main)) << row.name << ": a translated key types nothing";
    }
  }
}

// The drop-down list of a combo box runs no loop of its own: the loop that translates
// the accelerators goes on while it is open.
TEST_F(Accelerators, KeysGiveTheirCommandsWhileAComboBoxListIsOpen) {
  struct Row {
    const char* name;
    std::function<void()> key;
    WORD command;
  } rows[] = {
      {"F12", [] { t::press(VK_F12); }, 412},
      {"Alt+x", [] { t::type_char('x', t::alt); }, 100},
      {"Shift+Down", [] { t::press(VK_DOWN, t::shift); }, 320},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND main = top(0, 0, 300, 200);
    HWND combo = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 150, 120, main,
                                 nullptr, instance(), nullptr);
    for (const char* s : {"Mail:eingang", "Mail:rundspruch"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump(main, table);
    // A loop of the list's own would wait; the list is then closed from outside.
    t::set_wait_hook([] { t::click_screen(POINT{1000, 700}); });
    t::click(combo, POINT{20, 10});
    pump(main, table);
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << row.name;
    Recorder::clear();
    row.key();
    pump(main, table);
    t::set_wait_hook(nullptr);
    EXPECT_EQ(commands(main), std::vector<WORD>{row.command}) << row.name;
  }
}

TEST_F(Accelerators, TheCommandGoesToTheGivenWindowWhicheverHadTheKey) {
  HWND main = top(0, 0, 300, 200);
  HWND host = top(400, 0, 300, 200);
  HWND field = child(host, 10, 10, 50, 20);
  SetFocus(field);
  pump(main, table);
  Recorder::clear();
  t::press(VK_F5);
  t::type_char('x', t::alt);
  pump(main, table);
  EXPECT_EQ(commands(main), (std::vector<WORD>{405, 100}));
  EXPECT_TRUE(commands(host).empty());
  EXPECT_TRUE(commands(field).empty());
  EXPECT_TRUE(Recorder::messages(field, {WM_KEYDOWN}).empty()) << "the translated key is not dispatched";
}

TEST_F(Accelerators, ADisabledWindowTranslatesNothing) {
  HWND main = top(0, 0, 300, 200);
  HWND host = top(400, 0, 300, 200);
  EnableWindow(main, FALSE);
  SetFocus(host);
  pump(main, table);
  Recorder::clear();
  t::press(VK_F5);
  pump(main, table);
  EXPECT_TRUE(commands(main).empty());
  auto keys = Recorder::messages(host, {WM_KEYDOWN});
  EXPECT_EQ(keys.size(), 1u) << "the key goes on to its window";
}

TEST_F(Accelerators, TheFirstMatchingEntryWins) {
  HWND main = top();
  HACCEL twice = LoadAcceleratorsA(instance(), "twice");
  ASSERT_NE(twice, nullptr);
  pump(main, twice);
  Recorder::clear();
  t::press(VK_F1);
  pump(main, twice);
  EXPECT_EQ(commands(main), std::vector<WORD>{1});
}

TEST_F(Accelerators, AGrayedMenuItemSendsNoCommand) {
  HWND main = top();
  ASSERT_TRUE(SetMenu(main, LoadMenuA(instance(), "XR")));
  pump(main, table);
  Recorder::clear();
  MSG f5{main, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(main, table, &f5), 1) << "the key is still taken";
  EXPECT_TRUE(commands(main).empty());
  t::press(VK_F6);
  pump(main, table);
  EXPECT_EQ(commands(main), std::vector<WORD>{406});
}

TEST_F(Accelerators, OnlyKeyPressesAndCharactersTranslate) {
  HWND main = top();
  const struct {
    UINT message;
    WPARAM wp;
    int result;
  } rows[] = {
      {WM_KEYDOWN, VK_F5, 1},  {WM_SYSKEYDOWN, VK_F5, 1}, {WM_KEYUP, VK_F5, 0},
      {WM_SYSKEYUP, VK_F5, 0}, {WM_CHAR, VK_F5, 0},       {WM_COMMAND, VK_F5, 0},
  };
  for (const auto& row : rows) {
    Recorder::clear();
    MSG m{main, row.message, row.wp, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(main, table, &m), row.result) << std::hex << row.message;
    EXPECT_EQ(commands(main).size(), static_cast<size_t>(row.result)) << std::hex << row.message;
  }
}

TEST_F(Accelerators, MissingTablesAndWindows) {
  SetLastError(0);
  EXPECT_EQ(LoadAcceleratorsA(instance(), "NONE"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadAcceleratorsA(instance(), "EMPTY"), nullptr);
  EXPECT_EQ(LoadAcceleratorsA(reinterpret_cast<HINSTANCE>(0x5150), "XR"), nullptr);
  HWND main = top();
  MSG f5{main, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(main, nullptr, &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(main, reinterpret_cast<HACCEL>(0x5001), &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(main, table, nullptr), 0);
  EXPECT_TRUE(commands(main).empty());
}

}  // namespace
