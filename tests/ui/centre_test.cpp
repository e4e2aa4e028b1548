// The message centre as a user meets it: opening with and without settings, the first
// unread message shown and marked, the view switches with their check marks, moving
// through folders and panes, closing, the splitter, and what reaches the host.
#include "support/centre/centre_fixture.h"
#include "viewer/document.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// Runs whole sessions of the message centre over a small mail root: "eingang" with one read and
// two unread messages, "rundspruch" with one unread. A test gives run() steps that press keys,
// click or copy state into locals. run() returns once the centre has closed, and the expectations
// then look at the locals, the saved profile and the message files. State of live windows
// therefore has to be captured inside a step. The messages come from mail_text, where a Status
// line marks one as read.
std::string mail_text(const std::string& subject, bool read = false, const std::string& body = "Hallo\r\n") {
  std::string s = "From: \"Erika Muster\" <erika.muster>\r\nSubject: " + subject +
                  "\r\nDate: Tue, 22 Dec 2026 10:00:00 +0100\r\n";
  if (read) s += "Status: Read\r\n";
  return s + "\r\n" + body;
}

class Centre : public CentreTest {
 protected:
  // Stored by a step, so that the list's handle can be compared after the session has ended.
  HWND session_list_ = nullptr;
  void SetUp() override {
    // The base comes first: it creates the mail root that message() writes into.
    CentreTest::SetUp();
    // The first message is read already, which puts the first unread one at index 1 and lets a
    // test tell it from a plain choice of the first entry.
    message("eingang", "00000001", mail_text("Erste", true));
    message("eingang", "00000002", mail_text("Zweite"));
    message("eingang", "00000003", mail_text("Dritte"));
    message("rundspruch", "00000001", mail_text("Bulletin"));
  }
};

TEST_F(Centre, FirstOpeningUsesTheDefaultsAndWritesThemOnClosing) {
  RECT window{}, list{}, viewer{};
  // No xr.ini exists at this point, so the centre opens with its defaults.
  run({[&] {
    GetWindowRect(main(), &window);
    GetWindowRect(session()->messageList, &list);
    GetWindowRect(session()->viewer, &viewer);
  }});
  EXPECT_EQ(window.left, 20);
  EXPECT_EQ(window.top, 20);
  EXPECT_EQ(window.right, 500);
  EXPECT_EQ(window.bottom, 400);
  EXPECT_EQ(list.bottom - list.top, 100);
  // A rectangle's bottom is exclusive, so this allows the viewer to start directly at list.bottom
  // but not to overlap the list.
  EXPECT_GT(viewer.top, list.bottom - 1);
  // The saved values are edges, not sizes: R is 500 for a window 480 wide that starts at 20.
  for (auto [key, value] : {std::pair{"T", "20"}, {"L", "20"}, {"B", "400"}, {"R", "500"}, {"S", "1"}, {"A", "100"},
                            {"Q", "-1"}})
    EXPECT_EQ(profile_value("xr.ini", "XR", key), value) << key;
  // A closed centre leaves no window handle in the host record.
  EXPECT_EQ(host.mainWindow, 0u);
}

TEST_F(Centre, TheViewerPaneIsAnXMailChildWithBorderAndBothScrollBars) {
  char name[32] = "";
  LONG style = 0;
  HWND parent = nullptr, window = nullptr;
  run({[&] {
    GetClassNameA(session()->viewer, name, sizeof name);
    style = GetWindowLongA(session()->viewer, GWL_STYLE);
    parent = GetParent(session()->viewer);
    window = main();
  }});
  EXPECT_STREQ(name, "xMail");
  // WS_CHILD, WS_VISIBLE, WS_BORDER, WS_VSCROLL and WS_HSCROLL add up to 0x50B00000; the 0x40 lies
  // in the low word, whose bits belong to the window class.
  EXPECT_EQ(static_cast<DWORD>(style), 0x50B00040u);
  // The parent is tested for null first, or two null handles would pass as equal.
  EXPECT_TRUE(parent && parent == window) << "a pane of the main window";
}

TEST_F(Centre, ReopeningRestoresPlacementAndListHeight) {
  // Each value differs from the default, so a setting that was not read shows up in the checks.
  profile("xr.ini", "[XR]\r\nT=40\r\nL=50\r\nB=450\r\nR=650\r\nS=1\r\nA=140\r\n");
  RECT window{}, list{};
  run({[&] {
    GetWindowRect(main(), &window);
    GetWindowRect(session()->messageList, &list);
  }});
  EXPECT_EQ(window.left, 50);
  EXPECT_EQ(window.top, 40);
  EXPECT_EQ(window.right, 650);
  EXPECT_EQ(window.bottom, 450);
  EXPECT_EQ(list.bottom - list.top, 140);
  EXPECT_EQ(profile_value("xr.ini", "XR", "A"), "140");
}

// Closed as an icon, the message centre is saved as what it comes back as, so the next
// start shows it; a maximised one stays maximised with its normal rectangle.
TEST_F(Centre, ClosingWhileMinimisedSavesTheStateItWouldComeBackAs) {
  struct Row {
    std::vector<int> shows;
    const char* saved;
  };
  // Minimising a normal window saves 1, minimising a maximised one saves 3. In the last row
  // SW_RESTORE brings the icon back to its maximised state, so 3 is saved there too.
  for (const Row& row : {Row{{SW_MINIMIZE}, "1"}, Row{{SW_SHOWMAXIMIZED, SW_MINIMIZE}, "3"},
                         Row{{SW_SHOWMAXIMIZED}, "3"}, Row{{SW_SHOWMAXIMIZED, SW_MINIMIZE, SW_RESTORE}, "3"}}) {
    // Written anew for each row, because the previous session saved its own state on closing.
    profile("xr.ini", "[XR]\r\nT=40\r\nL=50\r\nB=450\r\nR=650\r\nS=1\r\n");
    run({[&] {
      for (int show : row.shows) ShowWindow(main(), show);
    }});
    EXPECT_EQ(profile_value("xr.ini", "XR", "S"), row.saved) << row.shows.size() << " shows";
    // The normal rectangle has to survive, not the one of the icon or of the maximised window.
    for (auto [key, value] : {std::pair{"T", "40"}, {"L", "50"}, {"B", "450"}, {"R", "650"}})
      EXPECT_EQ(profile_value("xr.ini", "XR", key), value) << key;
  }
}

TEST_F(Centre, FirstUnreadMessageIsSelectedShownAndMarked) {
  // Starts at -2, since -1 is the list box's own answer for no selection.
  int selection = -2;
  std::string folder;
  run({[&] {
    selection = list_selection();
    folder = folder_text();
  }});
  EXPECT_EQ(folder, "Mail:eingang");
  EXPECT_EQ(selection, 1);
  EXPECT_NE(xrtest::read_file(message_path("eingang", "00000002")).find("Status: Read\r\n"), std::string::npos);
  // The whole file is compared, so a change of a single byte in the third message would be
  // noticed.
  EXPECT_EQ(xrtest::read_file(message_path("eingang", "00000003")), mail_text("Dritte")) << "only the shown one";
  EXPECT_EQ(profile_value("xr.ini", "XR", "D"), "Mail:eingang");
}

TEST_F(Centre, HeaderSwitchFromKeyMenuAndCheckBoxAgree) {
  // Wide enough for the check box, which sits right of the font choice.
  profile("xr.ini", "[XR]\r\nR=800\r\n");
  std::vector<std::tuple<DWORD, bool, bool>> seen;  // flags, menu mark 901, check box
  auto look = [&] {
    seen.emplace_back(view_flags(), menu_checked(901),
                      SendMessageA(session()->headerCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED);
  };
  // Three ways to the same switch, with a look before and after each: F12, the menu, the check
  // box. Return is a step of its own, as it is meant for the menu that Alt+A opened.
  run({look, [] { t::press(VK_F12); }, look, [] { t::press('A', t::alt); }, [] { t::press(VK_RETURN); }, look,
       [&] { t::click(session()->headerCheckBox, POINT{5, 5}); }, look});
  ASSERT_EQ(seen.size(), 4u);
  // Menu mark and check box stand for a shown header, the opposite of HideHeader: while the flag
  // is set, both are off.
  EXPECT_EQ(seen[0], std::make_tuple(DWORD{HideHeader | UseColour}, false, false));
  EXPECT_EQ(seen[1], std::make_tuple(DWORD{UseColour}, true, true));
  EXPECT_EQ(seen[2], std::make_tuple(DWORD{HideHeader | UseColour}, false, false));
  EXPECT_EQ(seen[3], std::make_tuple(DWORD{UseColour}, true, true));
}

TEST_F(Centre, Base64AndColourSwitchesTurnOver) {
  std::vector<std::tuple<DWORD, bool, bool>> seen;  // flags, marks 902 and 904
  auto look = [&] { seen.emplace_back(view_flags(), menu_checked(902), menu_checked(904)); };
  // The commands are posted, so they run after their step returns, and the following look sees the
  // result.
  run({look, [&] { PostMessageA(main(), WM_COMMAND, 902, 0); }, look,
       [&] { PostMessageA(main(), WM_COMMAND, 904, 0); }, look});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_tuple(DWORD{HideHeader | UseColour}, false, true));
  // 902 adds ShowBase64 and leaves the colour alone; 904 then removes UseColour and leaves
  // ShowBase64 set.
  EXPECT_EQ(seen[1], std::make_tuple(DWORD{HideHeader | UseColour | ShowBase64}, true, true));
  EXPECT_EQ(seen[2], std::make_tuple(DWORD{HideHeader | ShowBase64}, true, false));
}

TEST_F(Centre, ShiftDownChoosesAndListsTheNextFolder) {
  std::string folder;
  int count = 0;
  // The look is a separate step, so the key has been handled and the folder listed before it reads
  // the text and the count.
  run({[] { t::press(VK_DOWN, t::shift); }, [&] {
         folder = folder_text();
         count = list_count();
       }});
  EXPECT_EQ(folder, "Mail:rundspruch");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(profile_value("xr.ini", "XR", "D"), "Mail:rundspruch");
}

TEST_F(Centre, TabCyclesThroughSelectorListAndMainWindow) {
  std::vector<HWND> focus;
  HWND main_window = nullptr;
  auto look = [&] {
    focus.push_back(GetFocus());
    main_window = main();
  };
  // The focus is set by hand, so the cycle doesn't depend on where opening put it. Three presses
  // of Tab give four looks, and the last has to match the first.
  run({[&] {
         SetFocus(session()->folderSelector);
         session_list_ = session()->messageList;
       },
       look, [] { t::press(VK_TAB); }, look,
       [] { t::press(VK_TAB); }, look, [] { t::press(VK_TAB); }, look});
  ASSERT_EQ(focus.size(), 4u);
  EXPECT_EQ(focus[0], focus[3]);
  EXPECT_NE(focus[1], focus[0]);
  EXPECT_EQ(focus[1], session_list_);
  // The main window itself is a stop in the cycle, between the list and the selector.
  EXPECT_EQ(focus[2], main_window);
}

TEST_F(Centre, TheAcceleratorsActWhileTheFolderListIsOpen) {
  std::vector<std::pair<bool, DWORD>> seen;  // the list open, the view switches
  auto look = [&] {
    seen.emplace_back(SendMessageA(session()->folderSelector, CB_GETDROPPEDSTATE, 0, 0) != 0, view_flags());
  };
  bool open_after_alt_x = false;  // a step after Alt+x runs only while the centre is open
  // The first click opens the folder list, and the keys after it are pressed without closing it.
  run({[&] { t::click(session()->folderSelector, POINT{20, 10}); }, look, [] { t::press(VK_F12); }, look,
       [] { t::type_char('x', t::alt); }, [&] { open_after_alt_x = true; }});
  // Checked with ASSERT, since the lines below index the entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, DWORD{HideHeader | UseColour})) << "the folder list is open";
  EXPECT_EQ(seen[1].second, DWORD{UseColour}) << "F12 showed the header with the list open";
  EXPECT_FALSE(open_after_alt_x) << "Alt+x closed the message centre with the list open";
  // The header switched on by F12 is still saved, although the centre closed with the list open.
  EXPECT_EQ(profile_value("xr.ini", "XR", "H"), "1");
}

TEST_F(Centre, AltSmallXClosesAndAltCapitalXGoesToTheHost) {
  bool open_after_capital = false;
  // Shift makes the difference: with it the key stands for the capital X, without it for the small
  // one. The step between them shows that the capital left the centre open.
  run({[] { t::press('X', t::alt | t::shift); }, [&] { open_after_capital = IsWindow(main()); },
       [] { t::press('X', t::alt); }});
  EXPECT_TRUE(open_after_capital);
  auto cmds = host_commands();
  // Exactly one command: the capital's reached the host, and the small x sent none.
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(LOWORD(cmds[0]), 278);
  EXPECT_EQ(host.mainWindow, 0u);
}

TEST_F(Centre, SplitterDragIsHeldBetweenItsLimits) {
  std::vector<int> heights;
  int lowest = 0;
  auto height = [&] {
    RECT r, client;
    GetWindowRect(session()->messageList, &r);
    heights.push_back(r.bottom - r.top);
    GetClientRect(main(), &client);
    // The greatest list height: the splitter stops 40 above the client's bottom, and the list
    // starts at 50.
    lowest = client.bottom - 40 - 50;
  };
  // Returns a step instead of dragging at once, so the list's edge is read when the step runs,
  // after the earlier drags have moved it.
  auto drag_to = [&](int y) {
    return [&, y] {
      RECT list;
      GetWindowRect(session()->messageList, &list);
      // The bottom edge is exclusive, so one more pixel down lies below the list, on the splitter.
      POINT band{100, list.bottom + 1};
      ScreenToClient(main(), &band);
      t::drag(main(), band, POINT{100, y});
    };
  };
  run({drag_to(200), height, drag_to(10), height, drag_to(5000), height});
  ASSERT_EQ(heights.size(), 3u);
  // Dropped at 200 with the list's top at 50, which leaves 150.
  EXPECT_EQ(heights[0], 150);
  // The drop at 10 is held at 80, so 80 - 50 = 30 remain.
  EXPECT_EQ(heights[1], 30) << "80 is the upper limit";
  EXPECT_EQ(heights[2], lowest) << "40 above the bottom is the lower limit";
  EXPECT_EQ(profile_value("xr.ini", "XR", "A"), std::to_string(heights[2]));
}

// The panes in client coordinates of the main window: the list's and the viewer's top
// and bottom, and the client height.
struct PaneSpans {
  int listTop, listBottom, viewerTop, viewerBottom, clientHeight;
};

// Window rectangles come in screen coordinates; subtracting the screen position of the client's
// origin turns them into client ones. The client rectangle starts at 0, so its bottom is the
// height.
PaneSpans Spans(HWND main, const SessionRecord* session) {
  RECT list, viewer, client;
  GetWindowRect(session->messageList, &list);
  GetWindowRect(session->viewer, &viewer);
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  return PaneSpans{list.top - origin.y, list.bottom - origin.y, viewer.top - origin.y, viewer.bottom - origin.y,
                   client.bottom};
}

TEST_F(Centre, AListHigherThanTheWindowLeavesTheViewerItsRoom) {
  // Sets the outer height of the window, frame included, and keeps its position and width.
  auto resize = [this](int height) {
    return [this, height] {
      RECT r;
      GetWindowRect(main(), &r);
      MoveWindow(main(), r.left, r.top, r.right - r.left, height, TRUE);
    };
  };
  // Drags at once, unlike a function that returns a step, so it has to be called from within one.
  auto drag_splitter_to = [this](int y) {
    RECT list;
    GetWindowRect(session()->messageList, &list);
    POINT band{100, list.bottom + 1};
    ScreenToClient(main(), &band);
    t::drag(main(), band, POINT{100, y});
  };
  struct Row {
    const char* name;
    const char* settings;
    std::vector<std::function<void()>> before;  // steps in the running centre, before the look
    const char* saved;                          // "A" after closing
  };
  // The first row's 600 comes straight from the settings. In the second a drag to 600 gives 600 -
  // 50 = 550 before the window shrinks to 300.
  const Row rows[] = {
      {"a list height from the settings", "[XR]\r\nA=600\r\n", {}, "600"},
      {"a dragged height in a window made lower", "[XR]\r\nB=760\r\n",
       {[&] { drag_splitter_to(600); }, resize(300)}, "550"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Replaces the whole profile, so the height saved by the previous row doesn't carry over.
    profile("xr.ini", row.settings);
    PaneSpans low{}, tall{};
    // The row's own steps come first, then a look at the low window, the growth to 760 and a
    // second look.
    std::vector<std::function<void()>> steps = row.before;
    steps.push_back([&] { low = Spans(main(), session()); });
    steps.push_back(resize(760));
    steps.push_back([&] { tall = Spans(main(), session()); });
    run(steps);
    EXPECT_EQ(low.listTop, 50);
    EXPECT_EQ(low.listBottom, low.clientHeight - 40) << "as far as a drag could take it";
    EXPECT_GT(low.viewerTop, low.listBottom);
    EXPECT_EQ(low.viewerBottom, low.clientHeight);
    EXPECT_GE(low.viewerBottom - low.viewerTop, 36);
    // The low window limits only what is shown, not the stored height. The first row needs 50 +
    // 600 + 40 = 690 client pixels to show its list in full.
    EXPECT_EQ(tall.listBottom - tall.listTop, std::stoi(row.saved)) << "the height comes back in a taller window";
    EXPECT_EQ(profile_value("xr.ini", "XR", "A"), row.saved);
  }
}

TEST_F(Centre, AListLowerThanADragLeavesItShowsAtTheDragsLimit) {
  // With the top at 50, a height of 10 would end the list at 60 and -100 would end it above its
  // top; both lie short of the limit of 80.
  for (const char* height : {"10", "-100"}) {
    profile("xr.ini", std::string("[XR]\r\nA=") + height + "\r\n");
    PaneSpans shown{};
    run({[&] { shown = Spans(main(), session()); }});
    EXPECT_EQ(shown.listBottom, 80) << height;
    // Showing the list at the limit doesn't rewrite the setting; without a drag the value is saved
    // as it was read.
    EXPECT_EQ(profile_value("xr.ini", "XR", "A"), height);
  }
}

}  // namespace
