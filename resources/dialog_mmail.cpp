// The dialog "MMAIL": the list of target folders for copying and moving, with OK and
// Cancel. Units are dialog units; the caption is set when the dialog opens.
#include "common/common.h"
#include "resources/resources.h"

namespace {

const DLGITEMTEMPLATEA kItems[] = {
    {"ListBox", "", IDC_MMAIL_FOLDERS, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0,
     3, 3, 172, 91},
    {"Button", "&Ok", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 96, 99, 37, 14},
    {"Button", "&Abbruch", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 136, 99, 37, 14},
};

}  // namespace

const DLGTEMPLATEA MmailDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    94, 100, 178, 118,
    "",
    "MS Sans Serif", 8,
    kItems, static_cast<int>(sizeof kItems / sizeof kItems[0]),
};
