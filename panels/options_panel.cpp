// The options panel: its class, its children, its window procedure and the folder
// selector's replacement procedure.
#include "panels/options_panel.h"

#include "common/common.h"
#include "mailstore/mailstore.h"

namespace {

LRESULT CALLBACK OptionsPanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

WNDCLASSA PanelClassDescription() {
  return DescribePaneClass(OptionsPanelClassName, OptionsPanelProc, reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
}

// Global as the exit chain is: it lives from the library's load to its unload.
PaneClass PanelClass{OptionsPanelClassName, PanelClassDescription, UnregisterOptionsPanelClass, nullptr};

SessionRecord* SessionOf(HWND panel) {
  return reinterpret_cast<SessionRecord*>(GetWindowLongPtrA(panel, GWLP_USERDATA));
}

HFONT StockFont() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

// Where the panel's children stand, in the panel's client coordinates; a drop-down
// list's height includes its list.
struct ChildPlace {
  int x, y, width, height;
};
constexpr ChildPlace FolderSelectorPlace{3, 3, 250, 200};
constexpr ChildPlace FontNameSelectorPlace{260, 3, 150, 200};
constexpr ChildPlace FontSizeSelectorPlace{415, 3, 50, 200};
constexpr ChildPlace HeaderCheckBoxPlace{480, 4, 80, 20};

HWND CreateChild(HWND panel, LPCSTR cls, DWORD style, const ChildPlace& place, int id) {
  HWND child = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, place.x, place.y, place.width, place.height,
                               panel,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), LibraryInstance, nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(StockFont()), TRUE);
  return child;
}

// Tab in the folder selector moves on to the message list. The selector is a child of the
// panel, whose window data holds the session.
LRESULT CALLBACK FolderSelectorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SessionRecord* session = SessionOf(GetParent(hwnd));
  if (!session || !session->folderSelectorProcedure) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == WM_KEYDOWN && wp == VK_TAB) SetFocus(session->messageList);
  return CallWindowProcA(session->folderSelectorProcedure, hwnd, msg, wp, lp);
}

void ToggleHeader(const SessionRecord* session) {
  DWORD flags = static_cast<DWORD>(SendMessageA(session->viewer, XRM_GETVIEWFLAGS, 0, 0));
  PostMessageA(session->viewer, XRM_SETVIEWFLAGS, (flags & HideHeader) ? 0 : 1, HideHeader);
}

LRESULT PanelCommand(SessionRecord* session, WPARAM wp, LPARAM lp) {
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
  SessionRecord* session = SessionOf(hwnd);
  switch (msg) {
    case WM_COMMAND:
      if (session) return PanelCommand(session, wp, lp);
      break;
    case XRM_FILLFOLDERS:
      if (session) FillFolderList(session->folderSelector, session);
      return 0;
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

BOOL RegisterOptionsPanelClass() { return RegisterPaneClass(PanelClass); }

void UnregisterOptionsPanelClass() { UnregisterPaneClass(PanelClass); }

HWND CreateOptionsPanel(HWND mainWindow, SessionRecord* session) {
  if (!session) return nullptr;
  HWND panel = CreateWindowExA(0, OptionsPanelClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, FirstPaneLeft,
                               FirstPaneTop, FirstPaneWidth, FirstPaneHeight, mainWindow, nullptr, LibraryInstance, nullptr);
  if (!panel) return nullptr;
  SetWindowLongPtrA(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(session));
  session->folderSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, FolderSelectorPlace, 0);
  session->folderSelectorProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(session->folderSelector, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderSelectorProc)));
  session->fontNameSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, FontNameSelectorPlace, 0);
  session->fontSizeSelector = CreateChild(panel, "Combobox", CBS_DROPDOWNLIST, FontSizeSelectorPlace, 0);
  session->headerCheckBox = CreateChild(panel, "Button", BS_CHECKBOX, HeaderCheckBoxPlace, IDC_HEADER_CHECKBOX);
  SetWindowTextA(session->headerCheckBox, "&Mit Header");
  FillFontSelectors(session);
  SavedFont saved = SelectSavedFont(session);
  ApplyFont(session);
  ShowFontInUse(session, saved);
  return panel;
}
