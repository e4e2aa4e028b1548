// Keys typed through the X server (xdotool) reach the focus window as the layer's virtual
// keys and Windows-1252 characters: US and German keyboards, the keypad, Ctrl and Alt,
// Caps Lock, and modifiers released while another client had the keyboard.
#include <string>
#include <vector>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

// Keys xdotool presses to reach a symbol.
bool is_modifier(WPARAM vk) {
  // These keys are logged like others: shift+a brings VK_SHIFT before 'A', and typed_in() must
  // pass over it to find the key meant.
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_CAPITAL || vk == VK_NUMLOCK;
}

// What one key did in the window: its key-down message, virtual key and the characters.
struct Typed {
  // 0 means no key-down yet, as no key message has that number.
  UINT down = 0;
  WPARAM vk = 0;
  std::vector<WPARAM> chars;
  bool released = false;
};

// Reads the whole log since the last clear, so it can be called again and again while messages are
// still coming in. For alt+x it skips the key-down of Alt, takes WM_SYSKEYDOWN with 'X', collects
// 'x' from WM_SYSCHAR and ends with the release of 'X'.
Typed typed_in(HWND h) {
  Typed t;
  for (const Recorded& r : Recorder::log()) {
    if (r.hwnd != h) continue;
    if ((r.msg == WM_KEYDOWN || r.msg == WM_SYSKEYDOWN) && !is_modifier(r.wp) && !t.down) {
      t.down = r.msg;
      t.vk = r.wp;
    } else if (r.msg == WM_CHAR || r.msg == WM_SYSCHAR) {
      // Characters are collected whichever key they came from, so a surplus one makes the
      // comparison in check() fail.
      t.chars.push_back(r.wp);
    } else if ((r.msg == WM_KEYUP || r.msg == WM_SYSKEYUP) && t.down && r.wp == t.vk) {
      // Only the release of the recorded key counts. Callers wait for it as the sign that the key
      // is done.
      t.released = true;
    }
  }
  return t;
}

// One key and what the window must see of it. The message in down tells a key typed with Alt
// (WM_SYSKEYDOWN) from the rest.
struct KeyCase {
  const char* keys;  // as xdotool names them
  UINT down;
  WPARAM vk;
  int ch;            // -1: the key types nothing
};

class Keyboard : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    h_ = window("keys", 100, 100, 300, 200);
    id_ = find_window("keys");
    ASSERT_NE(id_, 0u);
    // xdotool without --window types into whatever has the X focus, so keys sent earlier than this
    // could miss the window.
    ASSERT_TRUE(pump_until([&] { return focused_window() == id_; })) << "the active window has the X focus";
    ASSERT_EQ(GetFocus(), h_);
  }

  // Types one key and compares what the window got. The text in how goes before the key name:
  // empty to type through the server, or --window with an id to address the window. A failed
  // ASSERT leaves only this function, so the calling loop goes on to its next key.
  void check(const KeyCase& c, const std::string& how) {
    SCOPED_TRACE(std::string(c.keys) + " " + how);
    // Drops the previous key's messages. The release of its Shift or Ctrl may still arrive after
    // this, but typed_in() ignores it because it matches no recorded key.
    Recorder::clear();
    ASSERT_EQ(run("xdotool key " + how + " " + c.keys).status, 0);
    Typed t;
    ASSERT_TRUE(pump_until([&] { return (t = typed_in(h_)).released; }, 3000))
        << "no release; messages: " << Recorder::names(Recorder::messages(h_));
    EXPECT_EQ(t.down, c.down);
    EXPECT_EQ(t.vk, c.vk);
    std::vector<WPARAM> chars;
    // For -1 the list stays empty, so a key that should type nothing fails if a character comes.
    if (c.ch >= 0) chars.push_back(static_cast<WPARAM>(c.ch));
    EXPECT_EQ(t.chars, chars);
  }

  HWND h_ = nullptr;
  unsigned long id_ = 0;
};

// The virtual key names the key and the character what it types: shift+1 is '1' with '!', and
// ctrl+a is 'A' with 0x01, the letter's place in the alphabet. Keypad digits have virtual keys of
// their own, while KP_Home and KP_Enter share those of Home and Return.
const KeyCase kUsKeys[] = {
    {"a", WM_KEYDOWN, 'A', 'a'},
    {"shift+a", WM_KEYDOWN, 'A', 'A'},
    {"ctrl+a", WM_KEYDOWN, 'A', 0x01},
    {"alt+x", WM_SYSKEYDOWN, 'X', 'x'},
    {"7", WM_KEYDOWN, '7', '7'},
    {"shift+1", WM_KEYDOWN, '1', '!'},
    {"F1", WM_KEYDOWN, VK_F1, -1},
    {"F12", WM_KEYDOWN, VK_F12, -1},
    {"Up", WM_KEYDOWN, VK_UP, -1},
    {"Down", WM_KEYDOWN, VK_DOWN, -1},
    {"Left", WM_KEYDOWN, VK_LEFT, -1},
    {"Right", WM_KEYDOWN, VK_RIGHT, -1},
    {"Home", WM_KEYDOWN, VK_HOME, -1},
    {"End", WM_KEYDOWN, VK_END, -1},
    {"Prior", WM_KEYDOWN, VK_PRIOR, -1},
    {"Next", WM_KEYDOWN, VK_NEXT, -1},
    {"Insert", WM_KEYDOWN, VK_INSERT, -1},
    {"Delete", WM_KEYDOWN, VK_DELETE, -1},
    {"Tab", WM_KEYDOWN, VK_TAB, '\t'},
    {"Return", WM_KEYDOWN, VK_RETURN, '\r'},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, 0x1B},
    {"BackSpace", WM_KEYDOWN, VK_BACK, 0x08},
    {"space", WM_KEYDOWN, VK_SPACE, ' '},
    {"KP_Add", WM_KEYDOWN, VK_ADD, '+'},
    {"KP_Subtract", WM_KEYDOWN, VK_SUBTRACT, '-'},
    {"KP_Multiply", WM_KEYDOWN, VK_MULTIPLY, '*'},
    {"KP_Divide", WM_KEYDOWN, VK_DIVIDE, '/'},
    {"KP_Enter", WM_KEYDOWN, VK_RETURN, '\r'},
    {"KP_0", WM_KEYDOWN, VK_NUMPAD0, '0'},
    {"KP_9", WM_KEYDOWN, VK_NUMPAD9, '9'},
    {"KP_Home", WM_KEYDOWN, VK_HOME, -1},
    {"semicolon", WM_KEYDOWN, VK_OEM_1, ';'},
    {"shift+apostrophe", WM_KEYDOWN, VK_OEM_7, '"'},
    {"bracketleft", WM_KEYDOWN, VK_OEM_4, '['},
    {"slash", WM_KEYDOWN, VK_OEM_2, '/'},
};

TEST_F(Keyboard, UsKeysThroughTheServer) {
  for (const KeyCase& c : kUsKeys) check(c, "");
}

// xr-host's scenario sends keys to a window directly, as synthetic events.
TEST_F(Keyboard, KeysSentToTheWindowArriveAlike) {
  const KeyCase cases[] = {
      {"Down", WM_KEYDOWN, VK_DOWN, -1},
      {"F12", WM_KEYDOWN, VK_F12, -1},
      {"alt+x", WM_SYSKEYDOWN, 'X', 'x'},
      {"shift+b", WM_KEYDOWN, 'B', 'B'},
  };
  for (const KeyCase& c : cases) check(c, "--window " + hex(id_));
}

class GermanKeyboard : public Keyboard {
 protected:
  void SetUp() override {
    // The keymap is changed before the base class opens the window, so the window never sees the
    // US one.
    ASSERT_EQ(run(XR_BIN_DIR "/x11_probe keymap german").status, 0);
    Keyboard::SetUp();
  }
  void TearDown() override {
    // The keymap belongs to the server and outlives the test; without this the later tests would
    // type on a German keyboard. TearDown also runs when SetUp has failed.
    run(XR_BIN_DIR "/x11_probe keymap us");
    Keyboard::TearDown();
  }
};

TEST_F(GermanKeyboard, UmlautsAndPunctuationAreOemKeys) {
  // xdotool is given the symbol and adds Shift where the keymap needs it. So plus and asterisk
  // share one virtual key, section is '3' and slash is '7'. The characters are Windows-1252 codes,
  // such as 0xE4 for a small a umlaut.
  const KeyCase cases[] = {
      {"adiaeresis", WM_KEYDOWN, VK_OEM_7, 0xE4},
      {"Adiaeresis", WM_KEYDOWN, VK_OEM_7, 0xC4},
      {"odiaeresis", WM_KEYDOWN, VK_OEM_3, 0xF6},
      {"udiaeresis", WM_KEYDOWN, VK_OEM_1, 0xFC},
      {"ssharp", WM_KEYDOWN, VK_OEM_4, 0xDF},
      {"plus", WM_KEYDOWN, VK_OEM_PLUS, '+'},
      {"asterisk", WM_KEYDOWN, VK_OEM_PLUS, '*'},
      {"numbersign", WM_KEYDOWN, VK_OEM_2, '#'},
      {"less", WM_KEYDOWN, VK_OEM_102, '<'},
      {"minus", WM_KEYDOWN, VK_OEM_MINUS, '-'},
      {"section", WM_KEYDOWN, '3', 0xA7},
      {"slash", WM_KEYDOWN, '7', '/'},
      {"z", WM_KEYDOWN, 'Z', 'z'},
      {"y", WM_KEYDOWN, 'Y', 'y'},
      {"ctrl+y", WM_KEYDOWN, 'Y', 0x19},
      {"EuroSign", WM_KEYDOWN, 0xDF, 0x80},  // a key of its own; 0x80 is the euro sign
  };
  for (const KeyCase& c : cases) check(c, "");
}

TEST_F(Keyboard, CapsLockTypesCapitalsAndTogglesTheLayersState) {
  Recorder::clear();
  // The second Caps_Lock shows the lock going off again and leaves the server as it was for the
  // next test.
  ASSERT_EQ(run("xdotool key Caps_Lock b Caps_Lock c").status, 0);
  std::vector<WPARAM> chars;
  ASSERT_TRUE(pump_until([&] {
    // The condition runs many times and reads the log from its start each time; without clearing,
    // 'B' would be counted twice.
    chars.clear();
    for (const Recorded& r : Recorder::log())
      if (r.hwnd == h_ && r.msg == WM_CHAR) chars.push_back(r.wp);
    return chars.size() == 2;
  })) << Recorder::names(Recorder::messages(h_));
  EXPECT_EQ(chars, (std::vector<WPARAM>{'B', 'c'}));
  // The low bit is the toggle state, off again after two presses.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(Keyboard, ModifiersLetGoElsewhereAreUpWhenTheFocusReturns) {
  ASSERT_EQ(run("xdotool keydown shift keydown ctrl").status, 0);
  ASSERT_TRUE(pump_until([] { return GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0; }));
  {
    ForeignWindow other(500, 400, 100, 80);
    ASSERT_NE(other.id(), 0u);
    // With --sync the focus has moved before the keyup commands run, so this window gets neither
    // release.
    ASSERT_EQ(run("xdotool windowfocus --sync " + std::to_string(other.id()) + " keyup shift keyup ctrl").status, 0);
    pump_for(50);
    // A negative state means down: the layer still believes Shift is held, which is the situation
    // the returning focus has to correct.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "the releases went to the other client";
    ASSERT_EQ(run("xdotool windowfocus --sync " + std::to_string(id_)).status, 0);
    EXPECT_TRUE(pump_until([] { return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0; }));
  }
  Recorder::clear();
  ASSERT_EQ(run("xdotool key a").status, 0);
  Typed t;
  ASSERT_TRUE(pump_until([&] { return (t = typed_in(h_)).released; }));
  // A stuck Shift would give 'A', a stuck Ctrl 0x01.
  EXPECT_EQ(t.chars, (std::vector<WPARAM>{'a'})) << "neither Shift nor Ctrl is stuck";
}

}  // namespace
}  // namespace xrtest::x11
