// The main window's placement and the list height, restored from section "XR" at
// creation and saved when the window is destroyed.
#include "common/common.h"
#include "mainwin/main_window.h"

namespace {

// A window closed while minimised is saved as what it would come back as: saved as an
// icon, the next start would open the message centre where nobody sees it.
UINT SavedShowCommand(const WINDOWPLACEMENT& p) {
  if (p.showCmd != SW_SHOWMINIMIZED) return p.showCmd;
  return (p.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
}

}  // namespace

void RestorePlacement(HWND mainWindow, SessionRecord* session) {
  WINDOWPLACEMENT& p = session->placement;
  p.length = sizeof(WINDOWPLACEMENT);
  if (!GetWindowPlacement(mainWindow, &p)) return;
  const Str255& file = session->host->settingsFile;
  p.flags = WPF_RESTORETOMAXIMIZED;
  p.rcNormalPosition.top = ReadSettingNumber(file, XR_NORMAL_TOP);
  p.rcNormalPosition.bottom = ReadSettingNumber(file, XR_NORMAL_BOTTOM);
  p.rcNormalPosition.left = ReadSettingNumber(file, XR_NORMAL_LEFT);
  p.rcNormalPosition.right = ReadSettingNumber(file, XR_NORMAL_RIGHT);
  p.showCmd = static_cast<UINT>(ReadSettingNumber(file, XR_SHOW_COMMAND));
  SetWindowPlacement(mainWindow, &p);
}

void SavePlacement(HWND mainWindow, SessionRecord* session) {
  WINDOWPLACEMENT& p = session->placement;
  p.length = sizeof(WINDOWPLACEMENT);
  const Str255& file = session->host->settingsFile;
  if (GetWindowPlacement(mainWindow, &p)) {
    WriteSettingNumber(file, XR_NORMAL_TOP, p.rcNormalPosition.top);
    WriteSettingNumber(file, XR_NORMAL_LEFT, p.rcNormalPosition.left);
    WriteSettingNumber(file, XR_NORMAL_BOTTOM, p.rcNormalPosition.bottom);
    WriteSettingNumber(file, XR_NORMAL_RIGHT, p.rcNormalPosition.right);
    WriteSettingNumber(file, XR_SHOW_COMMAND, static_cast<LONG>(SavedShowCommand(p)));
    WriteSettingNumber(file, XR_CHECK_BITS, session->checkMarks);
  }
  WriteSettingNumber(file, XR_LIST_HEIGHT, session->listHeight);
}
