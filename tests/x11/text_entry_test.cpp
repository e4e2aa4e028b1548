// Text entry on the X server: characters typed through xdotool on a German keyboard, with
// dead keys and the Compose key, reach an edit control as Windows-1252; the clipboard is
// shared with xclip in both directions, large text goes by INCR, another client's copy
// replaces ours, and a clipboard manager keeps the text of a program that ended.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string text_of(HWND e) {
  std::string s(static_cast<size_t>(GetWindowTextLengthA(e)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(e, s.data(), static_cast<int>(s.size()))));
  return s;
}

class TextEntry : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    top_ = window("Eingabe", 100, 100, 320, 160);
    edit_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 5, 5,
                            300, 120, top_, nullptr, instance(), nullptr);
    SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
    id_ = find_window("Eingabe");
    ASSERT_NE(id_, 0u);
    ASSERT_TRUE(pump_until([&] { return focused_window() == id_; }));
    SetFocus(edit_);
    dir_ = ::testing::TempDir();
  }

  // Another client's clipboard read through xclip while our queue runs.
  std::string xclip_out(const std::string& options = "") {
    std::string out = dir_ + "/xclip.out", err = dir_ + "/xclip.err";
    Process p("xclip -selection clipboard -o " + options, out, err);
    EXPECT_EQ(p.wait(8000), 0) << file_text(err);
    return file_text(out);
  }

  // xclip serves its selection in the foreground until the test ends; the layer's own
  // data is gone (no owner) once it took the clipboard.
  void xclip_in(const std::string& utf8) {
    std::string in = dir_ + "/xclip.in";
    std::ofstream(in, std::ios::binary) << utf8;
    xclip_ = std::make_unique<Process>("xclip -selection clipboard -quiet -i " + in, dir_ + "/in.out", dir_ + "/in.err");
    ASSERT_TRUE(pump_until([] { return GetClipboardOwner() == nullptr && IsClipboardFormatAvailable(CF_TEXT); }, 5000));
  }

  void copy_all(const std::string& text) {
    SetWindowTextA(edit_, text.c_str());
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    SendMessageA(edit_, WM_COPY, 0, 0);
  }

  std::unique_ptr<Process> xclip_;
  HWND top_ = nullptr, edit_ = nullptr;
  unsigned long id_ = 0;
  std::string dir_;
};

TEST_F(TextEntry, CopiedTextIsAnotherClientsAsUtf8WithLfAndAsLatin1) {
  copy_all("Gr\xFC\xDF" "e\r\n73 \x80");
  EXPECT_EQ(xclip_out(), "Grüße\n73 €");
  EXPECT_EQ(xclip_out("-t STRING"), "Gr\xFC\xDF" "e\n73 ?") << "Latin-1 has no euro sign";
  std::string targets = xclip_out("-t TARGETS");
  for (const char* t : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"}) EXPECT_NE(targets.find(t), std::string::npos) << t;
}

TEST_F(TextEntry, ALargeCopyGoesByIncr) {
  std::string big;
  for (int i = 0; big.size() < 1500000; ++i) big += "Zeile " + std::to_string(i) + " \xE4\r\n";
  copy_all(big);
  std::string got = xclip_out();
  std::string expected;
  for (size_t i = 0; i < big.size(); ++i) {
    if (big[i] == '\r') continue;
    if (big[i] == '\xE4')
      expected += "ä";
    else
      expected += big[i];
  }
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

TEST_F(TextEntry, AnotherClientsCopyIsPastedAndOursIsGivenUp) {
  copy_all("unser Text");
  xclip_in("von xclip\nzwei € und Ω");
  EXPECT_EQ(GetClipboardOwner(), nullptr) << "our copy was given up";
  SetWindowTextA(edit_, "");
  SendMessageA(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(edit_), "von xclip\r\nzwei \x80 und ?");
}

TEST_F(TextEntry, ALargeForeignCopyArrivesWhole) {
  std::string big;
  for (int i = 0; big.size() < 400000; ++i) big += "Zeile " + std::to_string(i) + "\n";
  xclip_in(big);
  SendMessageA(edit_, WM_PASTE, 0, 0);
  std::string got = text_of(edit_);
  size_t lines = std::count(big.begin(), big.end(), '\n');
  EXPECT_EQ(got.size(), big.size() + lines) << "every LF became CR LF";
}

TEST_F(TextEntry, AClipboardManagerKeepsTheTextOfAProgramThatEnded) {
  std::string out = dir_ + "/manager.out", err = dir_ + "/manager.err";
  Process manager(XR_BIN_DIR "/x11_clipboard_manager", out, err);
  ASSERT_TRUE(pump_until([&] { return file_text(out).find("ready") != std::string::npos; }, 5000));
  Output writer = run(XR_BIN_DIR "/x11_clipboard_writer 'bleibt da \xE4'", 10);
  EXPECT_EQ(writer.status, 0);
  EXPECT_EQ(manager.wait(5000), 0) << file_text(err);
  EXPECT_NE(file_text(out).find("saved 12 bleibt da ä"), std::string::npos) << file_text(out);
}

TEST_F(TextEntry, ThePrimarySelectionIsOfferedUntilAnotherClientTakesIt) {
  const char text[] = "markiert \xE4";
  ASSERT_TRUE(XrSetPrimaryText(top_, text, sizeof text - 1));
  std::string out = dir_ + "/primary.out", err = dir_ + "/primary.err";
  {
    Process reader("xclip -selection primary -o", out, err);
    EXPECT_EQ(reader.wait(8000), 0) << file_text(err);
  }
  EXPECT_EQ(file_text(out), "markiert ä");
  std::string in = dir_ + "/primary.in";
  std::ofstream(in) << "anderer";
  Process other("xclip -selection primary -quiet -i " + in, dir_ + "/p.out", dir_ + "/p.err");
  EXPECT_TRUE(pump_until([] { return XrGetPrimaryText(nullptr, 0) == 0; }, 5000)) << "given up to the other client";
}

// Typed as on a desktop: under openbox, with a German keyboard whose right Alt composes.
class GermanTextEntry : public TextEntry {
 protected:
  Openbox openbox_;
  void SetUp() override {
    ASSERT_TRUE(openbox_.running()) << "scripts/deps installs openbox";
    ASSERT_EQ(run("setxkbmap -layout de -option -option compose:ralt").status, 0);
    TextEntry::SetUp();
  }
  void TearDown() override {
    run("setxkbmap -layout us -option");
    TextEntry::TearDown();
  }
  // The text typed by one xdotool call, once the control holds `expected` characters.
  std::string typed(const std::string& keys, size_t expected) {
    SetWindowTextA(edit_, "");
    EXPECT_EQ(run("xdotool key --delay 20 " + keys).status, 0);
    pump_until([&] { return text_of(edit_).size() >= expected; }, 3000);
    pump_for(100);
    return text_of(edit_);
  }
};

TEST_F(GermanTextEntry, UmlautsDeadKeysAndComposeTypeWindows1252) {
  const struct {
    const char* keys;
    const char* text;
  } rows[] = {
      {"adiaeresis odiaeresis udiaeresis Adiaeresis ssharp", "\xE4\xF6\xFC\xC4\xDF"},
      {"section degree EuroSign mu", "\xA7\xB0\x80\xB5"},
      {"dead_circumflex e dead_acute e dead_grave a", "\xEA\xE9\xE0"},
      {"dead_circumflex space", "^"},
      {"Multi_key quotedbl o Multi_key equal e Multi_key o c", "\xF6\x80\xA9"},
      {"x Multi_key minus greater y", "xy"},  // an arrow: no Windows-1252 character
      {"a Greek_OMEGA b", "ab"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.keys);
    EXPECT_EQ(typed(r.keys, std::string(r.text).size()), r.text);
  }
}

}  // namespace
}  // namespace xrtest::x11
