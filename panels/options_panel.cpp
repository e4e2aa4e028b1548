// The options panel: its class, its children, its window procedure and the folder
// selector's replacement procedure.
#include "panels/options_panel.h"

#include "common/common.h"
#include "mailstore/mailstore.h"

namespace {

SessionRecord* PanelSession = nullptr;  // the panel unit's own reference
// The exit procedure that was in ExitProc before this unit put its own there; it goes back when
// the class is unregistered.
ExitProcedure PreviousExit = nullptr;
WNDPROC ComboProcedure = nullptr;

LRESULT CALLBACK OptionsPanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

WNDCLASSA PanelClass = {CS_DBLCLKS, OptionsPanelProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                        OptionsPanelClassName};

// A stock object, so nobody deletes it. The panel's own controls keep it, and ApplyFont can delete
// and rebuild the session font without touching them.
HFONT StockFont() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

HWND CreateChild(HWND panel, LPCSTR cls, DWORD style, int x, int y, int w, int h, int id) {
  // For a child window the menu argument carries the control's id; PanelCommand reads it back from
  // the low word of WM_COMMAND.
  HWND child = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, panel,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), LibraryInstance, nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(StockFont()), TRUE);
  return child;
}

// Tab in the folder selector moves on to the message list.
LRESULT CALLBACK FolderSelectorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The key still goes on to the combo box's own procedure after the focus has moved.
  if (msg == WM_KEYDOWN && wp == VK_TAB && PanelSession) SetFocus(PanelSession->messageList);
  return CallWindowProcA(ComboProcedure, hwnd, msg, wp, lp);
}

// Asks the viewer for its flags and posts the opposite of HideHeader: wParam is the bit's new
// value, lParam the bit to change. With the header hidden it posts 0, otherwise 1. A BS_CHECKBOX
// button doesn't change its own mark when clicked.
void ToggleHeader(const SessionRecord* session) {
  DWORD flags = static_cast<DWORD>(SendMessageA(session->viewer, XRM_GETVIEWFLAGS, 0, 0));
  PostMessageA(session->viewer, XRM_SETVIEWFLAGS, (flags & HideHeader) ? 0 : 1, HideHeader);
}

LRESULT PanelCommand(SessionRecord* session, WPARAM wp, LPARAM lp) {
  // The selectors all have id 0, so only the handle tells them apart. The null test keeps a
  // command without a control from matching a selector field that is still null.
  HWND from = reinterpret_cast<HWND>(lp);
  if (HIWORD(wp) == CBN_SELCHANGE && from && from == session->folderSelector) {
    LRESULT index = SendMessageA(from, CB_GETCURSEL, 0, 0);
    PostMessageA(session->messageList, XRM_LOADFOLDER, static_cast<WPARAM>(index), 0);
    return 0;
  }
  if (HIWORD(wp) == CBN_SELCHANGE && from && (from == session->fontNameSelector || from == session->fontSizeSelector)) {
    ApplyFont(session);
    return 0;
  }
  if (LOWORD(wp) == IDC_HEADER_CHECKBOX) ToggleHeader(session);
  return 0;
}

LRESULT CALLBACK OptionsPanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until CreateOptionsPanel stores the session, so messages sent during creation must manage
  // without it.
  auto* session = reinterpret_cast<SessionRecord*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      if (session) return PanelCommand(session, wp, lp);
      break;
    case XRM_FILLFOLDERS:
      if (session) FillFolderList(session->folderSelector);
      return 0;
    // A parent gets WM_DESTROY before its children are destroyed, so the check box can still be
    // asked.
    case WM_DESTROY:
      // "H" records whether the header check box was checked; nothing reads it back.
      if (session)
        WriteSettingNumber(session->host->settingsFile, XR_PANEL_CHECK,
                           SendMessageA(session->headerCheckBox, BM_GETCHECK, 0, 0) == BST_CHECKED);
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

BOOL RegisterOptionsPanelClass() {
  PreviousExit = ExitProc;
  ExitProc = UnregisterOptionsPanelClass;
  PanelClass.hInstance = LibraryInstance;
  PanelClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush may be a system colour's index plus one.
  PanelClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  return RegisterClassA(&PanelClass) != 0;
}

void UnregisterOptionsPanelClass() {
  ExitProc = PreviousExit;
  UnregisterClassA(OptionsPanelClassName, LibraryInstance);
}

// The message list, the viewer and the host's mainWindow must be set before this call, because
// ApplyFont uses all three.
HWND CreateOptionsPanel(HWND mainWindow, SessionRecord* session) {
  if (!session) return nullptr;
  PanelSession = session;
  HWND panel = CreateWindowExA(0, OptionsPanelClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 50, 400,
                               200, mainWindow, nullptr, LibraryInstance, nullptr);
  if (!panel) return nullptr;
  SetWindowLongPtrA(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(session));
  // A combo box's height includes its dropped list, hence 200.
  session->folderSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, 3, 3, 250, 200, 0);
  ComboProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(session->folderSelector, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderSelectorProc)));
  session->fontNameSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, 260, 3, 150, 200, 0);
  session->fontSizeSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, 415, 3, 50, 200, 0);
  session->headerCheckBox = CreateChild(panel, "Button", BS_CHECKBOX, 480, 4, 80, 20, IDC_HEADER_CHECKBOX);
  SetWindowTextA(session->headerCheckBox, "&Mit Header");
  FillFontSelectors(session);
  // Must come before ApplyFont, which writes both settings: read afterwards, they would no longer
  // tell whether anything had been saved.
  SavedFont saved = SelectSavedFont(session);
  // Called directly because selecting an entry by message sends no CBN_SELCHANGE. It also fills
  // logFont, from which ShowFontInUse takes the face.
  ApplyFont(session);
  ShowFontInUse(session, saved);
  return panel;
}
