// The composer window's template. The window lays its controls out itself whenever its
// size changes, so the positions here are only a first guess in dialog units.
#include "editor/composer_window.h"

namespace editor {
namespace {

constexpr DWORD Field = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD Text = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                       ES_AUTOVSCROLL;
constexpr DWORD Label = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD Push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

const DLGITEMTEMPLATEA Items[] = {
    {"Static", "&Von:", IDC_EDITOR_FROM_LABEL, Label, 0, 4, 6, 36, 10},
    {"Edit", "", IDC_EDITOR_FROM, Field, 0, 42, 4, 270, 12},
    {"Static", "A&n:", IDC_EDITOR_TO_LABEL, Label, 0, 4, 22, 36, 10},
    {"Edit", "", IDC_EDITOR_TO, Field, 0, 42, 20, 270, 12},
    {"Static", "&Betreff:", IDC_EDITOR_SUBJECT_LABEL, Label, 0, 4, 38, 36, 10},
    {"Edit", "", IDC_EDITOR_SUBJECT, Field, 0, 42, 36, 270, 12},
    {"Edit", "", IDC_EDITOR_TEXT, Text, 0, 4, 52, 308, 150},
    {"Button", "&Senden", IDC_EDITOR_SEND, Push, 0, 120, 208, 56, 14},
    {"Button", "In &Ausgang legen", IDC_EDITOR_OUTBOX, Push, 0, 180, 208, 76, 14},
    {"Button", "Abbrechen", IDCANCEL, Push, 0, 260, 208, 52, 14},
};

}  // namespace

const DLGTEMPLATEA ComposerDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_SETFONT,
    0,
    0, 0, 316, 226,
    "Nachricht",
    "MS Sans Serif", 8,
    Items, static_cast<int>(sizeof Items / sizeof Items[0]),
};

}  // namespace editor
