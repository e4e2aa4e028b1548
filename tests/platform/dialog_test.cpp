// Dialogs from registered templates, driven through their modal loop with injected keys:
// the window and controls in dialog units, the initial focus, Tab order, the default
// button, Escape and closing, mnemonics, arrows, the disabled owner, EndDialog's result,
// the focus after a nested message box and the answers through DWLP_MSGRESULT.
#include <functional>
#include <set>

#include "support/modal_script.h"
#include "support/window_fixture.h"

using xrtest::ModalScript;
namespace t = platform::testing;

namespace {

// DialogBoxParamA does not return before its dialog has ended, so each test hands its keys and
// checks over beforehand as steps, which ModalScript carries out while the dialog's loop runs. The
// two window callbacks have no pointer to the test: they read their instructions from globals such
// as g_behaviour and g_probe_code and leave what they saw in others such as g_commands and
// g_probe_keys. SetUp resets those globals and registers the templates, and tests with tables call
// it again for each row. A script has to bring about EndDialog, or the call would never come back.
constexpr int kLabel = 100, kCheck = 101, kProbe = 102, kHelp = 103;
// Lies above WM_USER and WM_USER + 1, which dialogs use for DM_GETDEFID and DM_SETDEFID.
constexpr UINT kAskMsgResult = WM_USER + 5;

// ---- a control whose dialog code a test chooses; it logs the keys it receives and
// reports a double click as a list box does.
LRESULT g_probe_code = 0;
// Message and key in the order of arrival; keys that the dialog uses itself do not show up here.
std::vector<std::pair<UINT, WPARAM>> g_probe_keys;

LRESULT CALLBACK probe_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The dialog asks this before it treats a key as its own, so the value decides whether Tab,
    // Enter, arrows and characters get as far as the next two cases.
    case WM_GETDLGCODE: return g_probe_code;
    case WM_KEYDOWN:
    case WM_CHAR: g_probe_keys.push_back({msg, wp}); return 0;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_LBUTTONDBLCLK:
      // Builds the usual notification: the control's id in the low word, the code in the high word
      // and its handle in lParam.
      SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), LBN_DBLCLK), reinterpret_cast<LPARAM>(h));
      return 0;
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}

// ---- the dialog procedure under test: logs, and ends on the ids a test names.
struct Behaviour {
  // The answer to WM_INITDIALOG: nonzero lets the dialog set the focus, zero leaves it where the
  // procedure put it.
  intptr_t init_answer = TRUE;
  int focus_in_init = 0;       // a control the procedure focuses itself
  // Zero means "do not end", so a result of 0 cannot be asked for here.
  intptr_t end_in_init = 0;    // EndDialog's result during WM_INITDIALOG
  int default_id_in_init = 0;  // DM_SETDEFID during WM_INITDIALOG
  // Ids whose command ends the dialog with the id as result; a test that takes IDOK out can show
  // that the button alone closes nothing.
  std::set<int> ending_ids{IDOK, IDCANCEL};
  bool box_on_check = false;   // a message box from the check box's command
};
Behaviour g_behaviour;

struct Command {
  int id;
  int code;
  LPARAM control;
};
std::vector<Command> g_commands;
// The handle of the control proposed for the focus, which arrives as wParam of WM_INITDIALOG.
WPARAM g_init_focus = 0;
LPARAM g_init_param = 0;

// The return value says whether the message was handled, and is not the message's result; that
// goes through DWLP_MSGRESULT. WM_INITDIALOG is the exception, where the returned value itself
// counts.
intptr_t CALLBACK test_dialog(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      g_init_focus = wp;
      g_init_param = lp;
      if (g_behaviour.focus_in_init) SetFocus(GetDlgItem(h, g_behaviour.focus_in_init));
      if (g_behaviour.default_id_in_init) SendMessageA(h, DM_SETDEFID, g_behaviour.default_id_in_init, 0);
      // Ending this early is allowed: the result is kept, and DialogBoxParamA returns it without
      // waiting for input.
      if (g_behaviour.end_in_init) EndDialog(h, g_behaviour.end_in_init);
      return g_behaviour.init_answer;
    case WM_COMMAND:
      // The command is logged before it acts, so one that opens a box stands ahead of those given
      // later.
      g_commands.push_back({LOWORD(wp), HIWORD(wp), lp});
      // Runs a loop of its own and returns only when the box is closed; the command is still being
      // handled meanwhile.
      if (LOWORD(wp) == kCheck && g_behaviour.box_on_check) MessageBoxA(h, "Gemerkt.", "Hinweis", MB_OK);
      // EndDialog only marks the dialog as finished; the window is destroyed after the loop has
      // seen the mark.
      if (g_behaviour.ending_ids.count(LOWORD(wp))) EndDialog(h, LOWORD(wp));
      return TRUE;
    case kAskMsgResult: SetWindowLongPtrA(h, DWLP_MSGRESULT, 1234); return TRUE;
    default: return FALSE;
  }
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order here is the order of creation and so the Tab order. WS_GROUP on OK splits the list
// into two groups for the arrow keys: label to "Hilfe", and OK with "Abbruch". The label has no
// WS_TABSTOP and "Hilfe" is disabled, so both have to be passed over. The four numbers before the
// end of a row are x, y, width and height in dialog units.
const DLGITEMTEMPLATEA kItems[] = {
    {"Static", "&Name:", kLabel, kChild | SS_LEFT, 0, 4, 4, 40, 8},
    {"DlgProbe", "", kProbe, kChild | WS_TABSTOP | WS_BORDER, 0, 48, 4, 100, 40},
    {"Button", "&Merken", kCheck, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 50, 60, 12},
    {"Button", "&Hilfe", kHelp, kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 4, 68, 40, 14},
    {"Button", "&Ok", IDOK, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 60, 68, 40, 14},
    {"Button", "&Abbruch", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 104, 68, 40, 14},
};
// Position and size are in dialog units of the font named here, 8 points high. The last number is
// the count of items and has to follow the array above.
const DLGTEMPLATEA kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                              0, 20, 10, 160, 90, "Ordner", "MS Sans Serif", 8, kItems, 6};

// Like the folder dialog: a plain OK button, so Enter falls back to IDOK.
const DLGITEMTEMPLATEA kPlainItems[] = {
    {"DlgProbe", "", kProbe, kChild | WS_TABSTOP, 0, 3, 3, 100, 40},
    {"Button", "&Ok", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 10, 50, 37, 14},
    {"Button", "&Abbruch", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 50, 50, 37, 14},
};
const DLGTEMPLATEA kPlainDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                   0, 0, 0, 120, 70, "", "MS Sans Serif", 8, kPlainItems, 3};

// The first control can be made and the second cannot, so the failure comes with the dialog half
// built and has to be cleaned up.
const DLGITEMTEMPLATEA kBrokenItems[] = {
    {"Button", "&Ok", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 10, 50, 37, 14},
    {"NoSuchClass", "", 5, kChild, 0, 0, 0, 10, 10},
};
const DLGTEMPLATEA kBrokenDialog = {WS_POPUP | WS_CAPTION, 0, 0, 0, 120, 70, "", nullptr, 0, kBrokenItems, 2};

// Gives each test an owner window and three registered templates. It can be set up several times
// within one test, which is how table rows get a new owner and empty logs.
class Dialogs : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    g_behaviour = Behaviour{};
    g_probe_code = 0;
    g_probe_keys.clear();
    g_commands.clear();
    g_init_focus = 0;
    g_init_param = 0;
    WNDCLASSA wc{};
    // Without this style a second quick press arrives as another WM_LBUTTONDOWN and the probe
    // would never report LBN_DBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DlgProbe";
    RegisterClassA(&wc);
    // Registered in capitals while run() asks for "ordner", so the lookup has to ignore case.
    const RESOURCEENTRYA entries[] = {{RESOURCE_DIALOG, "ORDNER", &kDialog, 1},
                                      {RESOURCE_DIALOG, "PLAIN", &kPlainDialog, 1},
                                      {RESOURCE_DIALOG, "BROKEN", &kBrokenDialog, 1}};
    RegisterModuleResources(instance(), entries, 3);
    // Placed away from the screen's corner, so that a dialog positioned from the screen instead of
    // the owner is noticed.
    owner = top(100, 80, 500, 400);
    // Clears the owner's start-up messages away before a dialog's loop could meet them.
    t::run_until_idle();
  }
  void TearDown() override {
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }

  // The script is a local that has to outlive the call, since its steps run inside
  // DialogBoxParamA. The result is whatever the dialog was ended with.
  intptr_t run(std::vector<ModalScript::Step> steps, const char* name = "ordner", LPARAM param = 77) {
    ModalScript script(std::move(steps));
    return DialogBoxParamA(instance(), name, owner, test_dialog, param);
  }

  // Looked up anew on each call, as the window exists only during the run and a nested message box
  // takes its place as the modal window.
  static HWND dialog() { return t::modal_window(); }
  static HWND item(int id) { return GetDlgItem(t::modal_window(), id); }

  HWND owner = nullptr;
};

// A step that notes which control has the focus (by id, 0 for none) and presses a key.
ModalScript::Step note_focus_then(std::vector<int>& seen, UINT vk, unsigned mods = 0) {
  // The list is captured by reference and has to outlive the run; key and modifiers are copied
  // because the step runs after this function has returned.
  return [&seen, vk, mods] {
    HWND f = GetFocus();
    // A focus outside the modal window counts as none, so a control of some other window with the
    // same id is not mistaken for a hit.
    seen.push_back(f && GetParent(f) == t::modal_window() ? GetDlgCtrlID(f) : 0);
    t::press(vk, mods);
  };
}

int text_height(HFONT font) {
  HDC dc = GetDC(nullptr);
  // The old font goes back in before the device context is released, so that the measured font is
  // not left selected in it.
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

// The mean width of the 52 letters is the horizontal base of dialog units. Adding 26, half of 52,
// rounds to the nearest pixel: a total of 290 gives 316 / 52 = 6, where plain division would give
// 5.
int average_letter_width(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return static_cast<int>((s.cx + 26) / 52);
}

TEST_F(Dialogs, TemplateBecomesAWindowSizedInDialogUnitsOfItsFont) {
  intptr_t result = run({[this] {
    HWND d = dialog();
    char name[32];
    GetClassNameA(d, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    GetWindowTextA(d, name, sizeof name);
    EXPECT_STREQ(name, "Ordner");

    auto font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign asks for the height
    // of the characters without internal leading.
    EXPECT_EQ(lf.lfHeight, -11) << "8 points at 96 dpi";
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    for (int id : {kLabel, kCheck, IDOK})
      EXPECT_EQ(SendMessageA(item(id), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << id;

    // A horizontal dialog unit is a quarter of the average letter width and a vertical one an
    // eighth of the text height; with a width of 6, 160 units are 240 pixels.
    int bx = average_letter_width(font), by = text_height(font);
    RECT client;
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, 160 * bx / 4);
    EXPECT_EQ(client.bottom, 90 * by / 8);
    // The template's position is that of the client area, so its origin is compared and not the
    // corner of the frame.
    POINT origin{0, 0}, expected{20 * bx / 4, 10 * by / 8};
    ClientToScreen(d, &origin);
    ClientToScreen(owner, &expected);
    EXPECT_EQ(origin.x, expected.x) << "relative to the owner's client area";
    EXPECT_EQ(origin.y, expected.y);
    RECT probe;
    GetWindowRect(item(kProbe), &probe);
    EXPECT_EQ(probe.left - origin.x, 48 * bx / 4);
    EXPECT_EQ(probe.top - origin.y, 4 * by / 8);
    // Each edge is converted by itself and the size is their difference, so controls that share an
    // edge in dialog units share it in pixels too.
    EXPECT_EQ(probe.right - probe.left, (48 + 100) * bx / 4 - 48 * bx / 4);
    EXPECT_EQ(probe.bottom - probe.top, (4 + 40) * by / 8 - 4 * by / 8);
    GetClassNameA(item(kProbe), name, sizeof name);
    EXPECT_STREQ(name, "DlgProbe");
    // This point is above the first row of controls and right of them all, so only the background
    // can show there.
    EXPECT_EQ(t::client_pixel(d, client.right - 3, 3), GetSysColor(COLOR_BTNFACE)) << "the dialog's background";
    t::press(VK_ESCAPE);
  }});
  EXPECT_EQ(result, IDCANCEL);
}

// The focus is set after the procedure has answered, which is why a nonzero answer wins over a
// SetFocus made during WM_INITDIALOG. With zero and no such call, the focus that activation gives
// remains.
TEST_F(Dialogs, InitDialogNamesTheFirstTabStopWhichGetsTheFocus) {
  struct Row {
    const char* name;
    intptr_t answer;
    int focus_in_init;
    int expected;
  } rows[] = {
      {"nonzero answer", TRUE, 0, kProbe},
      {"nonzero answer overrides the procedure's focus", TRUE, IDCANCEL, kProbe},
      {"zero answer keeps the procedure's focus", FALSE, IDCANCEL, IDCANCEL},
      {"zero answer without a focus: the activation's", FALSE, 0, kProbe},
  };
  for (const Row& row : rows) {
    // Starts the row with fresh settings and logs; the row's own settings must follow it, as it
    // resets them.
    SetUp();
    g_behaviour.init_answer = row.answer;
    g_behaviour.focus_in_init = row.focus_in_init;
    std::vector<int> focus;
    run({note_focus_then(focus, VK_ESCAPE)}, "ordner", 4711);
    EXPECT_EQ(focus, std::vector<int>{row.expected}) << row.name;
    EXPECT_EQ(g_init_param, 4711) << row.name;
    EXPECT_NE(g_init_focus, 0u);
  }
}

TEST_F(Dialogs, TabAndShiftTabVisitTheTabStopsInCreationOrderAndWrap) {
  struct Row {
    const char* name;
    unsigned mods;
    std::vector<int> expected;  // the focus before each key
  } rows[] = {
      {"Tab", 0, {kProbe, kCheck, IDOK, IDCANCEL, kProbe, kCheck}},
      {"Shift+Tab", t::shift, {kProbe, IDCANCEL, IDOK, kCheck, kProbe}},
  };
  for (const Row& row : rows) {
    SetUp();
    std::vector<int> focus;
    std::vector<ModalScript::Step> steps;
    // The focus is noted before each key, so n expected entries take n - 1 Tabs, and the Escape
    // that ends the run notes the last one. For "Tab" these are five Tabs and the Escape.
    for (size_t i = 0; i + 1 < row.expected.size(); ++i) steps.push_back(note_focus_then(focus, VK_TAB, row.mods));
    steps.push_back(note_focus_then(focus, VK_ESCAPE));
    run(steps);
    EXPECT_EQ(focus, row.expected) << row.name << ": the disabled button and the label are skipped";
  }
}

// A push button with the focus takes over the default look, and as soon as the focus moves to a
// control that is no push button it goes back to the template's OK. Hence Cancel is the default in
// only one of the seven states.
TEST_F(Dialogs, FocusedPushButtonIsTheDefaultOne) {
  // The button kind is a number in the low bits of the style, not a flag, so it is masked out and
  // compared whole.
  auto is_default = [](int id) { return (GetWindowLongA(item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  std::vector<std::pair<bool, bool>> states;  // OK default, Cancel default
  auto note = [&](UINT vk) {
    return [&states, is_default, vk] {
      states.push_back({is_default(IDOK), is_default(IDCANCEL)});
      t::press(vk);
    };
  };
  intptr_t result = run({note(VK_TAB), note(VK_TAB), note(VK_TAB), note(VK_TAB), note(VK_TAB), note(VK_TAB),
                         note(VK_RETURN)});
  // probe, check box, OK, Cancel, probe, check box, OK: Enter then presses OK.
  std::vector<std::pair<bool, bool>> expected{{true, false}, {true, false}, {true, false}, {false, true},
                                              {true, false}, {true, false}, {true, false}};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(result, IDOK);
}

// Enter never has to reach a control: it is turned into the command of the current default button.
// Three Tabs lead from the probe over the check box and OK to Cancel, which is then the default.
// DM_SETDEFID moves the default while the focus stays on the probe.
TEST_F(Dialogs, EnterSendsTheDefaultButtonsCommand) {
  struct Row {
    const char* name;
    const char* dialog;
    std::vector<UINT> keys_before;
    int default_id;
    LRESULT probe_code;
    intptr_t expected;
  } rows[] = {
      {"the template's default button", "ordner", {}, 0, 0, IDOK},
      {"the focused push button", "ordner", {VK_TAB, VK_TAB, VK_TAB}, 0, 0, IDCANCEL},
      {"DM_SETDEFID", "ordner", {}, IDCANCEL, 0, IDCANCEL},
      {"no default button: IDOK", "plain", {}, 0, 0, IDOK},
      {"a control that wants arrows still gives Enter away", "ordner", {}, 0, DLGC_WANTARROWS, IDOK},
  };
  for (const Row& row : rows) {
    SetUp();
    g_behaviour.default_id_in_init = row.default_id;
    g_probe_code = row.probe_code;
    std::vector<ModalScript::Step> steps;
    for (UINT k : row.keys_before) steps.push_back(xrtest::key(k));
    steps.push_back(xrtest::key(VK_RETURN));
    EXPECT_EQ(run(steps, row.dialog), row.expected) << row.name;
    ASSERT_FALSE(g_commands.empty()) << row.name;
    EXPECT_EQ(g_commands.back().code, BN_CLICKED) << row.name;
    // A command with a null control would look like one from a menu.
    EXPECT_NE(g_commands.back().control, 0) << row.name << ": the button's handle";
  }
}

TEST_F(Dialogs, ControlThatWantsAllKeysGetsEnterEscapeAndTab) {
  // Claims the keys the dialog normally uses itself, so Enter and Escape must not end the run and
  // Tab must not move the focus.
  g_probe_code = DLGC_WANTALLKEYS;
  intptr_t result = run({xrtest::key(VK_RETURN), xrtest::key(VK_ESCAPE), xrtest::key(VK_TAB),
                         [] {
                           EXPECT_EQ(GetDlgCtrlID(GetFocus()), kProbe);
                           // With its keys claimed, the dialog can still be left by the mnemonic
                           // of "Abbruch", which ends the run.
                           t::press('A', t::alt);
                         }});
  // The probe logs WM_CHAR too, so only the key presses are picked out for the comparison.
  std::vector<std::pair<UINT, WPARAM>> keydowns;
  for (auto& k : g_probe_keys)
    if (k.first == WM_KEYDOWN) keydowns.push_back(k);
  std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_TAB}};
  EXPECT_EQ(keydowns, expected);
  EXPECT_EQ(result, IDCANCEL) << "Alt and a mnemonic still work";
}

TEST_F(Dialogs, EscapeAndClosingAreCancel) {
  struct Row {
    const char* name;
    ModalScript::Step step;
  } rows[] = {
      {"Escape", xrtest::key(VK_ESCAPE)},
      {"Alt+F4", xrtest::key(VK_F4, t::alt)},
      {"the close box", [] {
         RECT r;
         GetWindowRect(dialog(), &r);
         // Counts 13 pixels left and 12 down from the window's outer top right corner, so a change
         // of frame or caption size moves the close box away from the click.
         t::click_screen(POINT{r.right - 3 - 2 - 8, r.top + 3 + 9});
       }},
      {"WM_CLOSE", [] { PostMessageA(dialog(), WM_CLOSE, 0, 0); }},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND cancel = nullptr;
    EXPECT_EQ(run({[&] {
                // The handle is noted while the dialog lives; after the run the id can no longer
                // be looked up.
                cancel = item(IDCANCEL);
                row.step();
              }}),
              IDCANCEL)
        << row.name;
    // One way of closing must give one command, and the assertion also guards the access to the
    // first entry.
    ASSERT_EQ(g_commands.size(), 1u) << row.name;
    EXPECT_EQ(g_commands[0].id, IDCANCEL) << row.name;
    EXPECT_EQ(g_commands[0].control, reinterpret_cast<LPARAM>(cancel)) << row.name;
  }
}

// A check box is clicked and takes the focus, and a label passes the focus to the next control
// that can take it without sending a command. A letter without Alt works too, unless the focused
// control asks for characters. A disabled button swallows its mnemonic, so that row needs Escape
// to end.
TEST_F(Dialogs, MnemonicsClickTheirControl) {
  struct Row {
    const char* name;
    LRESULT probe_code;
    std::vector<ModalScript::Step> steps;
    std::vector<int> commands;
    intptr_t result;
  } rows[] = {
      {"Alt+A", 0, {xrtest::key('A', t::alt)}, {IDCANCEL}, IDCANCEL},
      {"Alt+O", 0, {xrtest::key('O', t::alt)}, {IDOK}, IDOK},
      {"the letter alone on a button", 0, {xrtest::key(VK_TAB), xrtest::key('A')}, {IDCANCEL}, IDCANCEL},
      {"the letter alone to a control that wants characters", DLGC_WANTCHARS,
       {xrtest::key('A'), xrtest::key(VK_ESCAPE)}, {IDCANCEL}, IDCANCEL},
      {"the letter alone to a control that does not", 0, {xrtest::key('A')}, {IDCANCEL}, IDCANCEL},
      {"a check box is clicked", 0,
       {xrtest::key('M', t::alt),
        [] {
          EXPECT_EQ(SendMessageA(item(kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
          EXPECT_EQ(GetFocus(), item(kCheck));
          t::press(VK_ESCAPE);
        }},
       {kCheck, IDCANCEL}, IDCANCEL},
      {"a label hands the focus on", 0,
       {xrtest::key(VK_TAB), xrtest::key('N', t::alt),
        [] {
          // The Tab before Alt+N took the focus to the check box, so its return to the probe is
          // the label's doing.
          EXPECT_EQ(GetFocus(), item(kProbe));
          t::press(VK_ESCAPE);
        }},
       {IDCANCEL}, IDCANCEL},
      {"a disabled button does nothing", 0, {xrtest::key('H', t::alt), xrtest::key(VK_ESCAPE)}, {IDCANCEL},
       IDCANCEL},
  };
  for (const Row& row : rows) {
    SetUp();
    g_probe_code = row.probe_code;
    EXPECT_EQ(run(row.steps), row.result) << row.name;
    std::vector<int> ids;
    for (auto& c : g_commands) ids.push_back(c.id);
    EXPECT_EQ(ids, row.commands) << row.name;
    if (row.probe_code & DLGC_WANTCHARS) {
      // The control must have got the letter itself: 'A' names the key, and without Shift its
      // character is 'a'.
      EXPECT_NE(std::find(g_probe_keys.begin(), g_probe_keys.end(), std::pair<UINT, WPARAM>{WM_CHAR, 'a'}),
                g_probe_keys.end())
          << row.name;
    }
  }
}

// Movement wraps within a group: from OK, Right leads to Cancel, Right again back to OK, and Left
// to Cancel. In the first group only the probe and the check box can take the focus, so the arrows
// swap between them.
TEST_F(Dialogs, ArrowsMoveWithinTheGroupUnlessTheControlWantsThem) {
  struct Row {
    const char* name;
    LRESULT probe_code;
    std::vector<UINT> keys;
    std::vector<int> expected;  // the focus before each key, then Escape
  } rows[] = {
      {"OK and Cancel form a group", 0, {VK_TAB, VK_TAB, VK_RIGHT, VK_RIGHT, VK_LEFT},
       {kProbe, kCheck, IDOK, IDCANCEL, IDOK, IDCANCEL}},
      {"the first group skips the label and the disabled button", 0, {VK_DOWN, VK_DOWN, VK_UP},
       {kProbe, kCheck, kProbe, kCheck}},
      {"a control that wants arrows keeps them", DLGC_WANTARROWS, {VK_DOWN, VK_RIGHT}, {kProbe, kProbe, kProbe}},
  };
  for (const Row& row : rows) {
    SetUp();
    g_probe_code = row.probe_code;
    std::vector<int> focus;
    std::vector<ModalScript::Step> steps;
    for (UINT k : row.keys) steps.push_back(note_focus_then(focus, k));
    steps.push_back(note_focus_then(focus, VK_ESCAPE));
    run(steps);
    EXPECT_EQ(focus, row.expected) << row.name;
  }
  // SetUp empties this log for each row, so it now holds the last row alone. Escape is missing
  // because wanting arrows claims no other key.
  EXPECT_EQ(g_probe_keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RIGHT}}));
}

TEST_F(Dialogs, OwnerIsDisabledWhileTheDialogRunsAndActiveAfterwards) {
  HWND seen = nullptr;
  intptr_t result = run({[&] {
    seen = dialog();
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), seen);
    EXPECT_TRUE(IsWindowVisible(seen));
    // The effect is checked in the next step, after the loop has handled the click.
    t::click(owner, POINT{10, 10});
  },
                         [&] {
                           EXPECT_EQ(GetActiveWindow(), seen) << "a click on the owner does not take the activation";
                           t::press(VK_RETURN);
                         }});
  EXPECT_EQ(result, IDOK);
  // The owner has to be enabled again before the dialog is destroyed, or the activation would pass
  // to some other window.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_FALSE(IsWindow(seen)) << "destroyed after the loop";
  EXPECT_EQ(t::modal_window(), nullptr);
  // A disabled window gets no mouse input, so the click must not have been recorded.
  EXPECT_TRUE(xrtest::Recorder::messages(owner, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Dialogs, EndDialogsResultIsReturned) {
  struct Row {
    const char* name;
    intptr_t end_in_init;
    std::vector<ModalScript::Step> steps;
    intptr_t expected;
  } rows[] = {
      {"during WM_INITDIALOG, before any wait", 42, {}, 42},
      {"from outside the loop's dispatch", 0, {[] { EndDialog(dialog(), 7); }}, 7},
      {"from a command", 0, {xrtest::key(VK_RETURN)}, IDOK},
  };
  for (const Row& row : rows) {
    SetUp();
    g_behaviour.end_in_init = row.end_in_init;
    // The script is built here instead of in run(), so that its count of steps can be read after
    // the dialog has ended.
    ModalScript script(row.steps);
    EXPECT_EQ(DialogBoxParamA(instance(), "ORDNER", owner, test_dialog, 0), row.expected) << row.name;
    // For the result 42 this is zero steps: the dialog ended before it waited for anything.
    EXPECT_EQ(script.steps_run(), row.steps.size()) << row.name;
    EXPECT_TRUE(IsWindowEnabled(owner)) << row.name;
    // The owner is first in the stacking order only when no dialog is left above it.
    EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owner) << row.name << ": no dialog left";
  }
}

// A template or control that cannot be had gives -1 and an invalid owner 0, so a caller that tests
// for zero alone would miss the first kind.
TEST_F(Dialogs, FailuresReturnThePlatformsCodes) {
  ModalScript script({});
  EXPECT_EQ(DialogBoxParamA(instance(), "MISSING", owner, test_dialog, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, "ORDNER", owner, test_dialog, 0), -1) << "another instance's template";
  EXPECT_EQ(DialogBoxParamA(instance(), "BROKEN", owner, test_dialog, 0), -1) << "a control that cannot be made";
  HWND gone = top();
  DestroyWindow(gone);
  EXPECT_EQ(DialogBoxParamA(instance(), "ORDNER", gone, test_dialog, 0), 0) << "an owner that is no window";
  // A failed attempt must leave the owner usable, even when the dialog was already partly made.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owner);
}

TEST_F(Dialogs, OtherCommandsHaveNoEffectOfTheirOwn) {
  // Only Cancel ends this dialog, so whatever else would close it must come from the dialog code
  // itself.
  g_behaviour.ending_ids = {IDCANCEL};
  intptr_t result = run({[] { t::double_click(item(kProbe), POINT{5, 5}); },
                         [] {
                           EXPECT_NE(dialog(), nullptr) << "a double click does not close the dialog";
                           t::press(VK_RETURN);
                         },
                         [] {
                           EXPECT_NE(dialog(), nullptr) << "OK that the procedure ignores keeps it open";
                           t::press(VK_ESCAPE);
                         }});
  EXPECT_EQ(result, IDCANCEL);
  std::vector<std::pair<int, int>> seen;
  for (auto& c : g_commands) seen.push_back({c.id, c.code});
  std::vector<std::pair<int, int>> expected{{kProbe, LBN_DBLCLK}, {IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Dialogs, FocusComesBackAfterANestedMessageBox) {
  g_behaviour.box_on_check = true;
  HWND d = nullptr;
  // Space clicks the check box, whose command opens the message box from within the dialog's loop.
  // The same script goes on in the box's loop, so the third step finds the box as the modal window
  // and the dialog as its owner.
  intptr_t result = run({xrtest::key(VK_TAB), xrtest::key(VK_SPACE),
                         [&] {
                           d = GetWindow(t::modal_window(), GW_OWNER);
                           EXPECT_NE(t::modal_window(), d) << "the box runs its own loop";
                           EXPECT_FALSE(IsWindowEnabled(d)) << "and disables the dialog";
                           t::press(VK_RETURN);
                         },
                         [&] {
                           EXPECT_EQ(dialog(), d);
                           EXPECT_TRUE(IsWindowEnabled(d));
                           // The box took the focus when it opened; closing it has to give it back
                           // to the check box and not to the first Tab stop.
                           EXPECT_EQ(GetFocus(), item(kCheck));
                           t::press(VK_ESCAPE);
                         }});
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Dialogs, AnswersComeThroughMsgResultExceptForInitDialog) {
  run({[] {
    // The procedure returned TRUE for "handled", so a result of 1 here would mean that the stored
    // value had been passed over.
    EXPECT_EQ(SendMessageA(dialog(), kAskMsgResult, 0, 0), 1234);
    // The low word is the default button's id and the high word says that there is one.
    EXPECT_EQ(SendMessageA(dialog(), DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(SendDlgItemMessageA(dialog(), kCheck, BM_SETCHECK, BST_CHECKED, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog(), kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dialog(), 999, BM_GETCHECK, 0, 0), 0) << "no such item";
    t::press(VK_ESCAPE);
  }});
}

// A procedure that does not answer agrees to the end of the session, and being told of it
// closes nothing: a program that must close keeps its own work.
TEST_F(Dialogs, TheEndOfTheSessionIsAgreedToAndChangesNothingByDefault) {
  HWND other = top(0, 0, 50, 50);
  run({[other] {
    // The first window has an ordinary window procedure, while the dialog goes through a procedure
    // that answers FALSE; both have to arrive at the same defaults.
    for (HWND h : {other, dialog()}) {
      EXPECT_EQ(SendMessageA(h, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
      EXPECT_EQ(SendMessageA(h, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP), 0);
    }
    EXPECT_TRUE(IsWindow(other));
    EXPECT_TRUE(IsWindowVisible(dialog())) << "the dialog still runs";
    t::press(VK_ESCAPE);
  }});
}

TEST_F(Dialogs, IsDialogMessageLeavesOtherWindowsAlone) {
  HWND other = top(0, 0, 50, 50);
  run({[other] {
    // Even a Tab is left alone when it is meant for a window outside the dialog: FALSE tells the
    // caller to dispatch the message itself.
    MSG m{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog(), &m));
    // A message that means nothing to the dialog still counts as handled if it is for one of its
    // controls; a caller that dispatched it as well would deliver it twice.
    MSG mine{item(IDOK), WM_NULL, 0, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageA(dialog(), &mine)) << "the dialog's messages are dispatched by it";
    t::press(VK_ESCAPE);
  }});
}

}  // namespace
