// Accelerators: a table of the layer's own against keys pressed through the real input
// path, translated by a loop that offers every message to the table first - the command
// each key gives, exactly once and to the given window, or none.
#include <functional>

#include "support/key_presses.h"
#include "support/window_fixture.h"

using xrtest::accelerator_commands;
using xrtest::KeyPress;
using xrtest::pump_translating;
using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// Short names for the entry flags keep the table readable. An entry with V names a virtual key;
// one without it names a character. A combination such as V | C is an int, but as a constant that
// fits it may stand in braces for a BYTE.
constexpr BYTE V = FVIRTKEY;
constexpr BYTE S = FSHIFT;
constexpr BYTE C = FCONTROL;
constexpr BYTE A = FALT;

// Every modifier on its own and in combinations, keypad and function keys, and
// characters (without FVIRTKEY), where the case of the letter tells two entries apart.
const ACCEL kKeys[] = {
    {A, 'x', 1}, {A, 'X', 2}, {A, '0', 3}, {A, '9', 4},
    {V | C, VK_UP, 10}, {V | C, VK_DOWN, 11}, {V | A, VK_UP, 12},
    {V | C | A, VK_UP, 13}, {V | C | A, VK_DOWN, 14},
    {V | C | A | S, VK_UP, 15}, {V | C | A | S, VK_DOWN, 16},
    {V | C | S, VK_UP, 17}, {V | S, VK_UP, 18}, {V | S, VK_DOWN, 19}, {V | C, VK_LEFT, 20},
    {V | C, VK_TAB, 21}, {V | C | S, VK_TAB, 22}, {V | S, VK_INSERT, 23}, {V | C, VK_INSERT, 24},
    {V | C, VK_PRIOR, 25}, {V | C, VK_END, 26}, {V | S, VK_HOME, 27},
    {V, VK_DIVIDE, 30}, {V, VK_MULTIPLY, 31}, {V, VK_ADD, 32}, {V, VK_SUBTRACT, 33},
    {V | C, VK_ADD, 34}, {V | C, VK_SUBTRACT, 35},
    {V | A, VK_RETURN, 40}, {V | S, VK_RETURN, 41}, {V | C | S, VK_RETURN, 42},
    {V, VK_F1, 101}, {V, VK_F2, 102}, {V, VK_F3, 103}, {V, VK_F4, 104}, {V, VK_F5, 105}, {V, VK_F6, 106},
    {V, VK_F7, 107}, {V, VK_F8, 108}, {V, VK_F9, 109}, {V, VK_F10, 110}, {V, VK_F11, 111}, {V, VK_F12, 112},
    {V | C, VK_F1, 201}, {V | C, VK_F2, 202}, {V | C, VK_F3, 203}, {V | C, VK_F4, 204},
    {V | C, VK_F5, 205}, {V | C, VK_F6, 206}, {V | C, VK_F7, 207}, {V | C, VK_F8, 208},
    {V | C, VK_F9, 209}, {V | C, VK_F10, 210}, {V | C, VK_F11, 211}, {V | C, VK_F12, 212},
    {V | S, VK_F1, 301}, {V | S, VK_F2, 302}, {V | S, VK_F3, 303}, {V | S, VK_F4, 304},
    {V | S, VK_F5, 305}, {V | S, VK_F6, 306}, {V | S, VK_F7, 307}, {V | S, VK_F8, 308},
    {V | S, VK_F9, 309}, {V | S, VK_F10, 310}, {V | S, VK_F11, 311}, {V | S, VK_F12, 312},
};

// The same key appears twice with different commands, so the command received shows which entry
// was used.
const ACCEL kTwice[] = {{V, VK_F1, 1}, {V, VK_F1, 2}};

// The first item is the single entry of the menu bar, and the two after it form its popup, which
// MF_END closes. Their ids 105 and 106 are the commands of F5 and F6 in `kKeys`; that match is
// what lets the grayed item hold back F5.
const MENUITEMTEMPLATEA kMenu[] = {
    {MF_POPUP | MF_END, 0, "&Test"},
    {MF_GRAYED, 105, "&Eins\tF5"},
    {MF_END, 106, "&Zwei\tF6"},
};

// Both messages are asked for because a character typed with Alt held arrives as WM_SYSCHAR, not
// WM_CHAR.
bool got_characters(HWND h) {
  auto chars = Recorder::messages(h, {WM_CHAR, WM_SYSCHAR});
  return !chars.empty();
}

class Accelerators : public xrtest::WindowTest {
 protected:
  // The tests that loop over rows call this again for each row, so it has to work repeatedly
  // within one test. Called from there, a failed assertion leaves just this function, not the
  // test.
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    // "KEYS" is registered both as an accelerator table and as a menu, so a lookup has to respect
    // the type. "EMPTY" has a valid pointer but a count of 0.
    const RESOURCEENTRYA entries[] = {
        {RESOURCE_ACCELERATORS, "KEYS", kKeys, static_cast<int>(std::size(kKeys))},
        {RESOURCE_ACCELERATORS, "TWICE", kTwice, static_cast<int>(std::size(kTwice))},
        {RESOURCE_ACCELERATORS, "EMPTY", kKeys, 0},
        {RESOURCE_MENU, "KEYS", kMenu, static_cast<int>(std::size(kMenu))},
    };
    RegisterModuleResources(instance(), entries, static_cast<int>(std::size(entries)));
    table = LoadAcceleratorsA(instance(), "KEYS");
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    // The resources go while the base fixture is still up, in the reverse order of SetUp.
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }
  HACCEL table = nullptr;
};

// The last number of a row is the expected command, with 0 for none. Character entries go by the
// character produced: Alt+x with Caps Lock gives 'X' and so command 2, and adding Shift turns it
// back to 'x' and command 1. Virtual key entries need exactly their modifiers: Ctrl+Alt+F5 gives
// nothing, although F5 and Ctrl+F5 have entries.
std::vector<KeyPress> key_rows() {
  std::vector<KeyPress> rows = {
      {"Ctrl+Up", VK_UP, t::ctrl, false, 10},
      {"Ctrl+Down", VK_DOWN, t::ctrl, false, 11},
      {"Alt+Up", VK_UP, t::alt, false, 12},
      {"Ctrl+Alt+Up", VK_UP, t::ctrl | t::alt, false, 13},
      {"Ctrl+Alt+Down", VK_DOWN, t::ctrl | t::alt, false, 14},
      {"Ctrl+Alt+Shift+Up", VK_UP, t::ctrl | t::alt | t::shift, false, 15},
      {"Ctrl+Alt+Shift+Down", VK_DOWN, t::ctrl | t::alt | t::shift, false, 16},
      {"Ctrl+Shift+Up", VK_UP, t::ctrl | t::shift, false, 17},
      {"Shift+Up", VK_UP, t::shift, false, 18},
      {"Shift+Down", VK_DOWN, t::shift, false, 19},
      {"Up alone", VK_UP, t::none, false, 0},
      {"Ctrl+Left", VK_LEFT, t::ctrl, false, 20},
      {"Ctrl+Tab", VK_TAB, t::ctrl, false, 21},
      {"Ctrl+Shift+Tab", VK_TAB, t::ctrl | t::shift, false, 22},
      {"Shift+Insert", VK_INSERT, t::shift, false, 23},
      {"Ctrl+Insert", VK_INSERT, t::ctrl, false, 24},
      {"Insert alone", VK_INSERT, t::none, false, 0},
      {"Ctrl+Page Up", VK_PRIOR, t::ctrl, false, 25},
      {"Ctrl+End", VK_END, t::ctrl, false, 26},
      {"Shift+Home", VK_HOME, t::shift, false, 27},
      {"keypad divide", VK_DIVIDE, t::none, false, 30},
      {"keypad multiply", VK_MULTIPLY, t::none, false, 31},
      {"keypad add", VK_ADD, t::none, false, 32},
      {"keypad subtract", VK_SUBTRACT, t::none, false, 33},
      {"Ctrl + keypad add", VK_ADD, t::ctrl, false, 34},
      {"Ctrl + keypad subtract", VK_SUBTRACT, t::ctrl, false, 35},
      {"Shift + keypad add", VK_ADD, t::shift, false, 0},
      {"Alt+Enter", VK_RETURN, t::alt, false, 40},
      {"Shift+Enter", VK_RETURN, t::shift, false, 41},
      {"Ctrl+Shift+Enter", VK_RETURN, t::ctrl | t::shift, false, 42},
      {"Enter alone", VK_RETURN, t::none, false, 0},
      {"Ctrl+Alt+F5", VK_F5, t::ctrl | t::alt, false, 0},
      {"Alt+x", 'X', t::alt, false, 1},
      {"Alt+Shift+x", 'X', t::alt | t::shift, false, 2},
      {"Alt+x with Caps Lock", 'X', t::alt, true, 2},
      {"Alt+Shift+x with Caps Lock", 'X', t::alt | t::shift, true, 1},
      {"Ctrl+Alt+x types nothing", 'X', t::ctrl | t::alt, false, 0},
      {"plain x", 'X', t::none, false, 0},
      {"plain X", 'X', t::shift, false, 0},
      {"Alt+0", '0', t::alt, false, 3},
      {"Alt+9", '9', t::alt, false, 4},
      {"plain 0", '0', t::none, false, 0},
      {"Alt+Shift+0 is Alt+)", '0', t::alt | t::shift, false, 0},
      {"typed Alt+X", 'X', t::alt, false, 2, true},
      {"typed Alt+x with Caps Lock", 'x', t::alt, true, 1, true},
  };
  // The function keys have consecutive codes, and the commands are numbered to match. For i = 4
  // the rows are F5 with 105, Ctrl+F5 with 205 and Shift+F5 with 305.
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(i + 1);
    rows.push_back({"F" + n, static_cast<UINT>(VK_F1 + i), t::none, false, 101 + i});
    rows.push_back({"Ctrl+F" + n, static_cast<UINT>(VK_F1 + i), t::ctrl, false, 201 + i});
    rows.push_back({"Shift+F" + n, static_cast<UINT>(VK_F1 + i), t::shift, false, 301 + i});
  }
  return rows;
}

TEST_F(Accelerators, KeysGiveTheirCommands) {
  for (const KeyPress& row : key_rows()) {
    SetUp();
    HWND main = top();
    if (row.caps) t::set_caps_lock(true);
    // Messages from creating the window and switching Caps Lock are pumped and then cleared from
    // the record, so that what is found later comes from the key alone.
    pump_translating(main, table);
    Recorder::clear();
    row.play();
    pump_translating(main, table);
    // Comparing whole lists checks the count as well: a command sent twice fails just as a missing
    // one does.
    std::vector<WORD> expected;
    if (row.command) expected.push_back(static_cast<WORD>(row.command));
    EXPECT_EQ(accelerator_commands(main), expected) << row.name;
    // Characters are checked for translated keys alone, since a row such as plain x is expected to
    // type its letter.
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
    // Shift+Down is the telling key here: the open list could use Down itself, but the table comes
    // first and must turn it into command 19.
    std::function<void()> key;
    WORD command;
  } rows[] = {
      {"F12", [] { t::press(VK_F12); }, 112},
      {"Alt+x", [] { t::type_char('x', t::alt); }, 1},
      {"Shift+Down", [] { t::press(VK_DOWN, t::shift); }, 19},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND main = top(0, 0, 300, 200);
    HWND combo = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 150, 120, main,
                                 nullptr, instance(), nullptr);
    for (const char* s : {"eins", "zwei"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump_translating(main, table);
    // A loop of the list's own would wait; the list is then closed from outside.
    t::set_wait_hook([] { t::click_screen(POINT{1000, 700}); });
    // This click opens the list. If the list ran its own loop, that loop would wait, the hook
    // would click elsewhere and the list would be closed before the check below.
    t::click(combo, POINT{20, 10});
    pump_translating(main, table);
    // Without this check the test could pass with a closed list and prove nothing about an open
    // one.
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << row.name;
    Recorder::clear();
    row.key();
    pump_translating(main, table);
    // The hook is removed before the next row, whose own pumping would otherwise run with it still
    // set.
    t::set_wait_hook(nullptr);
    EXPECT_EQ(accelerator_commands(main), std::vector<WORD>{row.command}) << row.name;
  }
}

TEST_F(Accelerators, TheCommandGoesToTheGivenWindowWhicheverHadTheKey) {
  HWND main = top(0, 0, 300, 200);
  HWND host = top(400, 0, 300, 200);
  // The focus goes to a child of a different top-level window, so the window that gets the keys
  // and the one named to the translation differ.
  HWND field = child(host, 10, 10, 50, 20);
  SetFocus(field);
  pump_translating(main, table);
  Recorder::clear();
  t::press(VK_F5);
  t::type_char('x', t::alt);
  pump_translating(main, table);
  // The list keeps the order of the keys: F5 gives 105, then Alt+x gives 1.
  EXPECT_EQ(accelerator_commands(main), (std::vector<WORD>{105, 1}));
  EXPECT_TRUE(accelerator_commands(host).empty());
  EXPECT_TRUE(accelerator_commands(field).empty());
  EXPECT_TRUE(Recorder::messages(field, {WM_KEYDOWN}).empty()) << "the translated key is not dispatched";
}

TEST_F(Accelerators, ADisabledWindowTranslatesNothing) {
  HWND main = top(0, 0, 300, 200);
  HWND host = top(400, 0, 300, 200);
  // `main` is the window the commands would go to, and disabling it stops the translation. The
  // other window stays enabled and has the focus, so the untranslated F5 must reach it.
  EnableWindow(main, FALSE);
  SetFocus(host);
  pump_translating(main, table);
  Recorder::clear();
  t::press(VK_F5);
  pump_translating(main, table);
  EXPECT_TRUE(accelerator_commands(main).empty());
  auto keys = Recorder::messages(host, {WM_KEYDOWN});
  EXPECT_EQ(keys.size(), 1u) << "the key goes on to its window";
}

TEST_F(Accelerators, TheFirstMatchingEntryWins) {
  HWND main = top();
  // The table is registered as "TWICE", so this also shows that resource names are found
  // regardless of case.
  HACCEL twice = LoadAcceleratorsA(instance(), "twice");
  ASSERT_NE(twice, nullptr);
  pump_translating(main, twice);
  Recorder::clear();
  t::press(VK_F1);
  pump_translating(main, twice);
  EXPECT_EQ(accelerator_commands(main), std::vector<WORD>{1});
}

TEST_F(Accelerators, AGrayedMenuItemSendsNoCommand) {
  HWND main = top();
  ASSERT_TRUE(SetMenu(main, LoadMenuA(instance(), "KEYS")));
  pump_translating(main, table);
  Recorder::clear();
  // The message is built by hand and passed directly, because the return value is what counts: 1
  // tells a loop not to dispatch the key, even though the grayed item holds back its command.
  MSG f5{main, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(main, table, &f5), 1) << "the key is still taken";
  EXPECT_TRUE(accelerator_commands(main).empty());
  // F6 belongs to the enabled item of the same menu. Its command 106 shows that the grayed state,
  // not the mere presence of a menu, stopped F5.
  t::press(VK_F6);
  pump_translating(main, table);
  EXPECT_EQ(accelerator_commands(main), std::vector<WORD>{106});
}

TEST_F(Accelerators, OnlyKeyPressesAndCharactersTranslate) {
  HWND main = top();
  const struct {
    UINT message;
    WPARAM wp;
    // The result doubles as the number of commands expected: 1 for a translated message, 0 for an
    // ignored one.
    int result;
  } rows[] = {
      {WM_KEYDOWN, VK_F5, 1},  {WM_SYSKEYDOWN, VK_F5, 1}, {WM_KEYUP, VK_F5, 0},
      {WM_SYSKEYUP, VK_F5, 0}, {WM_CHAR, VK_F5, 0},       {WM_COMMAND, VK_F5, 0},
  };
  // As a character, the code of VK_F5 is the letter 't'. The WM_CHAR row therefore shows that an
  // entry for a virtual key does not match a character with the same number.
  for (const auto& row : rows) {
    Recorder::clear();
    MSG m{main, row.message, row.wp, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(main, table, &m), row.result) << std::hex << row.message;
    EXPECT_EQ(accelerator_commands(main).size(), static_cast<size_t>(row.result)) << std::hex << row.message;
  }
}

TEST_F(Accelerators, MissingTablesAndWindows) {
  // The error is reset first, so that a value left from an earlier call cannot satisfy the check.
  SetLastError(0);
  EXPECT_EQ(LoadAcceleratorsA(instance(), "NONE"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // A table registered without entries loads as null, just like one that does not exist.
  EXPECT_EQ(LoadAcceleratorsA(instance(), "EMPTY"), nullptr);
  EXPECT_EQ(LoadAcceleratorsA(reinterpret_cast<HINSTANCE>(0x5150), "KEYS"), nullptr);
  HWND main = top();
  // This message would translate with a valid window and table, so each 0 below comes from the one
  // bad argument in its call.
  MSG f5{main, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(main, nullptr, &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(main, reinterpret_cast<HACCEL>(0x5001), &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &f5), 0);
  EXPECT_EQ(TranslateAcceleratorA(main, table, nullptr), 0);
  EXPECT_TRUE(accelerator_commands(main).empty());
}

}  // namespace
