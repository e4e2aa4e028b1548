// The main window's placement and the list height, restored from section "XR" at
// creation and saved when the window is destroyed.
#include "common/common.h"
#include "mainwin/main_window.h"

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
    WriteSettingNumber(file, XR_SHOW_COMMAND, static_cast<LONG>(p.showCmd));
    WriteSettingNumber(file, XR_CHECK_BITS, session->checkMarks);
  }
  WriteSettingNumber(file, XR_LIST_HEIGHT, session->listHeight);
}
