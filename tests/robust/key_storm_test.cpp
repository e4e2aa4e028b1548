// The whole message centre under a storm of keys on a hostile store: a fixed sequence of
// pseudo-random bursts of navigation keys, folder changes, view switches, scrolling,
// copies through the dialog and the composer commands, several keys at a time, so that
// requests queue behind each other. Without moving and deleting, every message file then
// holds its original bytes or those and the status line, a "NoMark" folder is untouched
// and every new file is a copy of a message; with them, every file is still a message's.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "robust/oracles/marked_file.h"
#include "support/centre/centre_fixture.h"

namespace {

namespace t = platform::testing;
namespace fs = std::filesystem;
using namespace std::string_literals;

struct Key {
  UINT vk;
  unsigned modifiers;
};

// Dialogs and boxes the storm opens are answered by later keys of the storm.
const std::vector<Key> kKeepingKeys = {
    {VK_UP, 0},        {VK_DOWN, 0},         {VK_PRIOR, 0},       {VK_NEXT, 0},
    {VK_UP, t::ctrl},  {VK_DOWN, t::ctrl},   {VK_HOME, t::ctrl},  {VK_END, t::ctrl},
    {VK_UP, t::shift}, {VK_DOWN, t::shift},  {VK_PRIOR, t::ctrl}, {VK_NEXT, t::ctrl},
    {VK_TAB, 0},       {VK_TAB, t::shift},   {VK_F12, 0},         {VK_F5, 0},
    {VK_F4, 0},        {VK_F9, 0},           {VK_RETURN, 0},      {VK_ESCAPE, 0},
    {VK_HOME, 0},      {VK_END, 0},          {VK_SPACE, 0},       {'A', 0},
};
// The same with the keys that move and delete messages.
std::vector<Key> WithMoveAndDelete() {
  std::vector<Key> keys = kKeepingKeys;
  keys.insert(keys.end(), {{VK_F6, 0}, {VK_F8, 0}, {VK_DELETE, 0}, {VK_RETURN, 0}});
  return keys;
}

// A small linear congruential generator: the same storm on every machine.
struct Storm {
  uint32_t state = 20261222;
  uint32_t next(uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  }
};

std::string Repeated(std::string_view piece, size_t size) {
  std::string s;
  while (s.size() < size) s += piece;
  return s;
}

class KeyStorm : public xrtest::CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("texts.ini", "[N]\r\nA=Kopieren\r\nB=Verschieben\r\nC=L\xF6schen?\r\n");
    const std::string parts = "Subject: parts\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                              "Content-Transfer-Encoding: base64\r\n\r\nSGFsbG8=\r\n--b\r\n\r\ntext\r\n--b--\r\n";
    const std::vector<std::string> messages = {
        "",
        "Subject: \0nul\r\nFrom: \"\0\" <x>\r\n\r\n\0\0\r\n"s,
        "Subject: long\r\n\r\n" + Repeated("word ", 200000) + "\r\n" + std::string(100000, 'x') + "\r\n",
        "Subject: line feeds only\nFrom: x\n\nbody\n",
        "Subject: bare CR\rFrom: y\r\rbody\r",
        parts,
        "From: a\r\nSubject: read\r\nStatus: Read\r\n\r\n" + Repeated("line\r\n", 5000),
    };
    for (const char* folder : {"archiv", "eingang", "rundspruch"})
      for (size_t i = 0; i < messages.size(); ++i) add(folder, "0000000" + std::to_string(i + 1), messages[i]);
    add("nomark", "00000001", messages[1]);
    add("nomark", "00000002", messages[6]);
    xrtest::write_file(mail + "nomark/NoMark", "");
  }

  void add(const std::string& folder, const std::string& name, const std::string& bytes) {
    message(folder, name, bytes);
    originals[message_path(folder, name)] = bytes;
    contents.insert(bytes);
    if (std::optional<std::string> marked = oracle::ExpectedMarkedFile(bytes)) contents.insert(*marked);
  }

  // Plays `bursts` bursts of one to four keys each, pressed in one go.
  void storm(const std::vector<Key>& keys, int bursts) {
    Storm random;
    std::vector<std::function<void()>> steps;
    for (int burst = 0; burst < bursts; ++burst) {
      std::vector<Key> pressed;
      for (uint32_t n = 1 + random.next(4); n > 0; --n)
        pressed.push_back(keys[random.next(static_cast<uint32_t>(keys.size()))]);
      steps.push_back([pressed] {
        for (const Key& k : pressed) t::press(k.vk, k.modifiers);
      });
    }
    run(steps);
  }

  // Every file of the store other than SEQ and NoMark holds the bytes of a message, as
  // they were or with the status line.
  void expect_only_messages() {
    for (const auto& entry : fs::recursive_directory_iterator(mail)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name == "SEQ" || name == "NoMark") continue;
      EXPECT_TRUE(contents.count(xrtest::read_file(entry.path().string()))) << entry.path() << " is no message's";
    }
  }

  std::map<std::string, std::string> originals;  // path, bytes
  std::set<std::string> contents;                 // what any message file may hold afterwards
};

TEST_F(KeyStorm, WithoutMoveOrDeleteEveryMessageStaysWhereItIs) {
  storm(kKeepingKeys, 600);
  for (const auto& [path, bytes] : originals) {
    const std::string now = xrtest::read_file(path);
    if (path.find("/nomark/") != std::string::npos)
      EXPECT_TRUE(now == bytes) << path << " in a NoMark folder changed";
    else
      EXPECT_TRUE(now == bytes || now == oracle::ExpectedMarkedFile(bytes)) << path;
  }
  expect_only_messages();
}

TEST_F(KeyStorm, WithMoveAndDeleteNoFileHoldsAnythingButAMessage) {
  storm(WithMoveAndDelete(), 600);
  expect_only_messages();
}

}  // namespace
