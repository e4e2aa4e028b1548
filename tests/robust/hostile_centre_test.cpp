// The whole message centre on hostile stores and profile files, driven as a user drives
// it: every hostile message shown in turn under the view switches and scrolled, files
// that go away between listing and showing, folder names past the path limits, 50,000
// messages and a message of 64 MiB, SEQ files of odd sizes reached through the copy
// dialog, and profile files with huge lines, binary bytes, repeated sections and keys
// without "=". Afterwards no file holds anything but its original bytes and status line.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "mailstore/mailstore.h"
#include "robust/oracles/document_rules.h"
#include "robust/oracles/marked_file.h"
#include "support/centre/centre_fixture.h"
#include "support/centre/store_fixture.h"
#include "timing.h"

namespace {

namespace t = platform::testing;
namespace fs = std::filesystem;
using namespace std::string_literals;
using Steps = std::vector<std::function<void()>>;

constexpr size_t MiB = 1 << 20;

const std::string kUnread = "Subject: unread\r\nFrom: a@b\r\n\r\nbody\r\n";
const std::string kRead = "Subject: read\r\nStatus: Read\r\n\r\nbody\r\n";

std::string EightDigits(int n) { return std::string(PadLeft(8, '0', NumberToText(n)).view()); }

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

std::string Repeated(std::string_view piece, size_t size) {
  std::string s;
  while (s.size() < size) s += piece;
  return s;
}

std::string Multipart(const std::string& boundary, int parts) {
  std::string s = "Subject: parts\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  for (int i = 0; i < parts; ++i)
    s += "--" + boundary + "\r\n" + (i % 2 ? "Content-Transfer-Encoding: base64\r\n\r\nSGFsbG8=\r\n" : "\r\ntext\r\n");
  return s + "--" + boundary + "--\r\n";
}

const ViewerDocument* ViewerDocumentOf(const SessionRecord* session) {
  return reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(session->viewer, GWLP_USERDATA));
}

class HostileCentre : public xrtest::CentreTest {
 protected:
  // The viewer's document against the bytes of the selected message's file now.
  std::string viewer_fault(const std::string& folder) {
    int index = list_selection();
    if (index < 0) return "nothing selected";
    return oracle::DocumentFault(ViewerDocumentOf(session()), xrtest::read_file(message_path(folder, EightDigits(index + 1))));
  }
};

TEST_F(HostileCentre, EveryHostileMessageIsShownScrolledAndMarked) {
  const std::vector<std::string> messages = {
      "",
      "Subject: " + AllBytes() + "\r\nFrom: \"" + AllBytes() + "\r\n\r\n" + AllBytes() + "\r\n",
      "\0Subject: \0\r\nFrom: a\0b\r\n\r\n\0\0\r\n"s,
      "Subject: long\r\n\r\n" + std::string(MiB, 'x') + "\r\n",
      "Subject: words\r\n\r\n" + Repeated("word ", MiB) + "\r\n",
      "Subject: line feeds only\nFrom: x\n\nbody\n",
      std::string(2000, '\r'),
      "Subject: no empty line\r\nFrom: f\r\nX: no end",
      Multipart(std::string(255, 'b'), 4),
      Multipart("b", 3000),
  };
  for (size_t i = 0; i < messages.size(); ++i) message("hostile", EightDigits(static_cast<int>(i + 1)), messages[i]);
  std::vector<std::string> faults;
  std::vector<int> selections;
  auto look = [&] {
    selections.push_back(list_selection());
    faults.push_back(viewer_fault("hostile"));
  };
  Steps steps{look};
  for (size_t i = 1; i < messages.size(); ++i) {
    steps.push_back([] { t::press(VK_DOWN, t::ctrl); });  // the next message
    steps.push_back(look);
    steps.push_back([] { t::press(VK_NEXT); });
    steps.push_back([] { t::press(VK_DOWN); });
    steps.push_back([] { t::press(VK_F12); });  // the header switch
    steps.push_back([this] { PostMessageA(main(), WM_COMMAND, 902, 0); });  // base64 bodies
    steps.push_back([this] { PostMessageA(main(), WM_COMMAND, 904, 0); });  // colour
    steps.push_back(look);
    steps.push_back([] { t::press(VK_PRIOR); });
  }
  run(steps);
  ASSERT_EQ(selections.size(), 2 * messages.size() - 1);
  for (size_t i = 0; i < selections.size(); ++i) {
    EXPECT_EQ(selections[i], static_cast<int>((i + 1) / 2)) << "look " << i;
    EXPECT_EQ(faults[i], "") << "look " << i;
  }
  for (size_t i = 0; i < messages.size(); ++i) {
    const std::string path = message_path("hostile", EightDigits(static_cast<int>(i + 1)));
    EXPECT_TRUE(xrtest::read_file(path) == oracle::ExpectedMarkedFile(messages[i]).value_or(messages[i]))
        << "message " << i + 1 << " is not its original with the status line";
  }
}

TEST_F(HostileCentre, MessagesThatGoAwayBetweenListingAndShowing) {
  for (int i = 1; i <= 4; ++i) message("priv", EightDigits(i), kUnread);
  const std::string second = message_path("priv", EightDigits(2)), third = message_path("priv", EightDigits(3)),
                    fourth = message_path("priv", EightDigits(4));
  HANDLE writer = INVALID_HANDLE_VALUE;
  std::vector<std::string> shown;  // after each move: "text" or "empty", and the entry's read flag
  auto look = [&] {
    const auto* item = reinterpret_cast<const MessageItem*>(
        SendMessageA(session()->messageList, LB_GETITEMDATA, static_cast<WPARAM>(list_selection()), 0));
    shown.push_back(std::string(ViewerDocumentOf(session())->text ? "text" : "empty") + (item->read ? " read" : ""));
  };
  auto next = [] { t::press(VK_DOWN, t::ctrl); };
  run({[&] {
         fs::remove(second);
         fs::remove(third);
         fs::create_directory(third);
         writer = CreateFileA(fourth.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
       },
       next, look, next, look, next, look, [&] { CloseHandle(writer); }, [] { t::press(VK_UP, t::ctrl); },
       next, look});
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(shown, (std::vector<std::string>{"empty", "empty", "empty", "text read"}));
  EXPECT_FALSE(xrtest::file_exists(second)) << "nothing is created in its place";
  EXPECT_TRUE(fs::is_directory(third) && fs::is_empty(third));
  EXPECT_EQ(xrtest::read_file(fourth), oracle::ExpectedMarkedFile(kUnread)) << "marked once the writer was gone";
  EXPECT_EQ(xrtest::folder_entries(mail + "priv"), "00000001 00000003 00000004");
}

// A folder is listed while its path leaves room for an eight-digit name, and every listed
// message is marked, also where the temporary file beside it makes a longer path than
// the message's own; a name that the selector cuts names no folder. Each is chosen with
// Shift+Down.
TEST_F(HostileCentre, FolderNamesAtAndPastThePathLimits) {
  const size_t root = mail.size();
  const std::vector<std::string> names = {std::string(247 - root, 'a'), std::string(254 - root, 'b'),
                                          std::string(262 - root, 'c'), std::string(250, 'd')};
  for (const std::string& name : names) message(name, "00000001", kUnread);
  std::vector<int> counts;
  Steps steps{[&] { counts.push_back(list_count()); }};
  for (size_t i = 1; i < names.size(); ++i) {
    steps.push_back([] { t::press(VK_DOWN, t::shift); });
    steps.push_back([&] { counts.push_back(list_count()); });
  }
  run(steps);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 0}));
  const std::string marked = *oracle::ExpectedMarkedFile(kUnread);
  const std::vector<std::string> expected = {marked, marked, kUnread, kUnread};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(xrtest::read_file(message_path(names[i], "00000001")), expected[i]) << "folder " << i;
    EXPECT_EQ(xrtest::folder_entries(mail + names[i]), "00000001") << "folder " << i;
  }
}

TEST_F(HostileCentre, AMessageOf64MiBAndAFolderOf50000) {
  xrtest::Stopwatch clock("whole centre: 64 MiB and 50,000 messages");
  std::string big = "Subject: big\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n\r\n" +
                    Repeated("a body line with some words in it, seventy-six characters wide, or so.\r\n", 24 * MiB) +
                    "--b\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                    Repeated(std::string(76, 'Q') + "\r\n", 40 * MiB) + "--b--\r\n";
  message("big", "00000001", big);
  dir.folder("mail/many");
  for (int i = 1; i <= 50000; ++i) xrtest::write_file(message_path("many", EightDigits(i)), i == 50000 ? kUnread : kRead);
  clock.lap("written");
  std::vector<std::string> faults;
  int manyCount = 0, manySelection = -1;
  run({[&] {
         clock.lap("opened; the 64 MiB message shown and marked");
         faults.push_back(viewer_fault("big"));
       },
       [] { t::press(VK_NEXT); }, [] { t::press(VK_NEXT); }, [this] { PostMessageA(main(), WM_COMMAND, 902, 0); },
       [] { t::press(VK_NEXT); },
       [&] {
         clock.lap("paged and shown again with its base64 body");
         faults.push_back(viewer_fault("big"));
       },
       [] { t::press(VK_DOWN, t::shift); },
       [&] {
         clock.lap("50,000 messages listed, the unread last one shown and marked");
         manyCount = list_count();
         manySelection = list_selection();
       },
       [] { t::press(VK_HOME, t::ctrl); }, [] { t::press(VK_DOWN, t::ctrl); },
       [&] { clock.lap("moved to the first and the second message"); }});
  clock.lap("closed");
  EXPECT_EQ(faults, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(manyCount, 50000);
  EXPECT_EQ(manySelection, 49999);
  EXPECT_TRUE(xrtest::read_file(message_path("big", "00000001")) == oracle::ExpectedMarkedFile(big));
  EXPECT_EQ(xrtest::read_file(message_path("many", "00050000")), oracle::ExpectedMarkedFile(kUnread));
  EXPECT_EQ(xrtest::read_file(message_path("many", "00000002")), kRead);
}

// Copies through the dialog into folders whose SEQ file has 0, 3, 4 and 100 bytes: any
// other size than 4 counts as 1 (no SEQ), and the file is written anew with 4.
TEST_F(HostileCentre, CopiesIntoFoldersWithSeqFilesOfOddSizes) {
  struct Row {
    const char* folder;  // in the order the dialog offers them
    std::string seq;
    const char* name;
    std::string after;
  };
  const Row rows[] = {
      {"b0", "", "00000001", std::string("\x02\0\0\0", 4)},
      {"b100", std::string("\x10\x27\0\0", 4) + std::string(96, '\xEE'), "00000001", std::string("\x02\0\0\0", 4)},
      {"b3", std::string("\x09\0\0", 3), "00000001", std::string("\x02\0\0\0", 4)},
      {"b4", std::string("\x2A\0\0\0", 4), "00000042", std::string("\x2B\0\0\0", 4)},
  };
  message("a-source", "00000001", kRead);
  for (const Row& row : rows) {
    dir.folder("mail/" + std::string(row.folder));
    xrtest::write_file(mail + row.folder + "/SEQ", row.seq);
  }
  Steps steps;
  for (int k = 0; k < 4; ++k) {
    steps.push_back([] { t::press(VK_F5); });
    for (int down = 0; down <= k; ++down) steps.push_back([] { t::press(VK_DOWN); });
    steps.push_back([] { t::press(VK_RETURN); });
  }
  run(steps);
  for (const Row& row : rows) {
    EXPECT_EQ(xrtest::read_file(message_path(row.folder, row.name)), kRead) << row.folder;
    EXPECT_EQ(xrtest::read_file(mail + row.folder + "/SEQ"), row.after) << row.folder;
    EXPECT_EQ(xrtest::folder_entries(mail + row.folder), std::string(row.name) + " SEQ") << row.folder;
  }
  EXPECT_EQ(xrtest::read_file(message_path("a-source", "00000001")), kRead);
}

// Profile files with lines of 100,000 characters, binary bytes, repeated sections and keys
// without "=": the first section of a name counts, a value is read with at most 253
// characters, and writing the settings at closing changes only the keys written.
TEST_F(HostileCentre, ProfileFilesWithHugeLinesBinaryBytesAndRepeatedSections) {
  const std::string huge(100000, 'X');
  const std::string binary = "\x80\x81=\x82\0\x83\x01\xFF"s;
  const std::string head = "a line without an equals sign\r\n\0\x01\x02 binary \xFF\xFE\r\n[XR]\r\nA=140\r\nT=30\r\n"s +
                           "L=40\r\nR=600\r\nB=450\r\n" + huge + "\r\n";
  const std::string savedFolder = "D=Mail:" + std::string(100000, 'q') + "\r\n";
  const std::string tail = "[XR]\r\nA=999\r\nT=777\r\nD=Mail:zweit\r\n[Other]\r\n" + std::string(100000, 'K') +
                           "=v\r\n" + binary + "\r\n";
  profile("xr.ini", head + savedFolder + binary + "\r\n\r\n" + tail);
  const std::string mailSettings = "[POP]\r\nm\r\n\xFF\0garbage\r\n[POP]\r\nm=elsewhere\r\n"s;
  profile("mail.ini", mailSettings);
  const std::string texts = "[N]\r\nA=" + std::string(100000, 'c') + "\r\nC\r\n[N]\r\nC=second\r\n";
  profile("texts.ini", texts);
  message("eingang", "00000001", kRead);
  message("zweit", "00000001", kRead);
  RECT window{}, list{};
  std::string folder, caption;
  run({[&] {
         GetWindowRect(main(), &window);
         GetWindowRect(session()->messageList, &list);
         folder = folder_text();
       },
       [] { t::press(VK_F5); },
       [&] {
         char text[400] = "";
         GetWindowTextA(t::modal_window(), text, sizeof text);
         caption = text;
         t::press(VK_ESCAPE);
       }});
  EXPECT_EQ(window.top, 30);
  EXPECT_EQ(window.left, 40);
  EXPECT_EQ(window.right, 600);
  EXPECT_EQ(window.bottom, 450);
  EXPECT_EQ(list.bottom - list.top, 140);
  EXPECT_EQ(folder, "Mail:eingang") << "the saved text, cut at 253 characters, names no folder";
  EXPECT_EQ(caption, std::string(253, 'c'));
  const std::string after = xrtest::read_file(dir.file("xr.ini"));
  EXPECT_EQ(after.substr(0, head.size()), head) << "the lines before the written key keep their bytes";
  EXPECT_GE(after.size(), tail.size());
  EXPECT_TRUE(after.substr(after.size() - tail.size()) == tail) << "the repeated section and what follows are whole";
  EXPECT_NE(after.find("\r\nD=Mail:eingang\r\n" + binary + "\r\n"), std::string::npos);
  EXPECT_EQ(profile_value("xr.ini", "XR", "A"), "140");
  EXPECT_EQ(profile_value("xr.ini", "XR", "T"), "30");
  EXPECT_EQ(xrtest::read_file(dir.file("mail.ini")), mailSettings) << "read only";
  EXPECT_EQ(xrtest::read_file(dir.file("texts.ini")), texts) << "read only";
}

// Settings at the ends of the int range and beyond any screen: the centre opens, shows
// the store and closes, and writes the list height back as it read it, as decimal text
// of at most ten characters.
TEST_F(HostileCentre, SettingsAtTheEndsOfTheIntRange) {
  struct Row {
    const char* settings;
    const char* listHeight;  // "A" after closing
  };
  const Row rows[] = {
      {"[XR]\r\nA=2147483647\r\n", "2147483647"},
      {"[XR]\r\nA=-2147483648\r\n", "-214748364"},  // ten digits and a sign: the last digit goes
      {"[XR]\r\nA=-100\r\n", "-100"},
      {"[XR]\r\nT=2147483647\r\nL=2147483647\r\nB=-2147483648\r\nR=-2147483648\r\n", "100"},
      {"[XR]\r\nT=-2147483648\r\nL=-2147483648\r\nB=2147483647\r\nR=2147483647\r\nA=5000000\r\n", "5000000"},
      {"[XR]\r\nT=0\r\nL=0\r\nB=100000\r\nR=100000\r\n", "100"},
      {"[XR]\r\nT=500\r\nL=500\r\nB=10\r\nR=10\r\nS=3\r\n", "100"},
      {"[XR]\r\nS=99\r\nQ=-2147483648\r\nG=30000\r\n", "100"},
  };
  message("eingang", "00000001", kUnread);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    profile("xr.ini", row.settings);
    bool open = false;
    run({[&] { open = IsWindow(main()) && IsWindow(session()->viewer); }, [] { t::press(VK_NEXT); },
         [] { t::press(VK_DOWN, t::ctrl); }});
    EXPECT_TRUE(open);
    EXPECT_EQ(profile_value("xr.ini", "XR", "A"), row.listHeight);
  }
  EXPECT_EQ(xrtest::read_file(message_path("eingang", "00000001")), oracle::ExpectedMarkedFile(kUnread));
}

}  // namespace
