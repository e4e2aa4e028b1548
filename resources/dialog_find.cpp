// The dialog "SUCHEN": the text to find, whether its case counts, "Weitersuchen" (the
// default button, so Enter finds) and "Abbrechen". Units are dialog units.
#include "common/common.h"
#include "resources/resources.h"

namespace {

const DLGITEMTEMPLATEA kItems[] = {
    {"Static", "Suchen &nach:", 0xFFFF, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 6, 8, 46, 8},
    {"Edit", "", IDC_FIND_TEXT, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 54, 6, 104, 12},
    {"Button", "Gro\xDF-/Kleinschreibung beachten", IDC_FIND_MATCH_CASE,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 6, 26, 152, 10},
    {"Button", "Weitersuchen", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 164, 5, 54, 14},
    {"Button", "Abbrechen", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 164, 23, 54, 14},
};

}  // namespace

const DLGTEMPLATEA FindDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    60, 60, 224, 44,
    "Suchen",
    "MS Sans Serif", 8,
    kItems, static_cast<int>(sizeof kItems / sizeof kItems[0]),
};
