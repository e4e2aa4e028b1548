// The accelerator table "XR". Entries without FVIRTKEY are characters, so Alt + "x"
// closes while Alt + "X" (Shift or Caps Lock) goes to the host. The last row, the
// reader's tools, takes keys that no other entry uses (F3 is taken).
#include "common/common.h"
#include "resources/resources.h"

namespace {

// Maps key combinations to command identifiers in one flat array, with its row count exported
// beside it for the registration. The four constants shorten the modifier flags, which the rows
// combine with |. Several keys may lead to one command: Ctrl+Up and VK_DIVIDE both give
// IDM_LIST_UP. The digits and part of the function keys get identifiers counted up from a base, so
// those ranges must stay contiguous and free of other commands.
constexpr BYTE V = FVIRTKEY;
constexpr BYTE S = FSHIFT;
constexpr BYTE C = FCONTROL;
constexpr BYTE A = FALT;

}  // namespace

// An offset is the key's distance from the first key of its range: Alt+9 sends IDM_KEY_ALT_0 + 9,
// Ctrl+F12 sends IDM_KEY_CTRL_F7 + 5 and Shift+F12 sends IDM_KEY_SHIFT_F1 + 11. Ctrl+F5 and
// Ctrl+F6 have identifiers of their own between two such ranges. 'C', 'F' and 'G' carry V and so
// are virtual-key codes, which equal the capital letters; a small 'c' there would be 0x63, the
// code of VK_NUMPAD3.
const ACCEL XrAccelerators[] = {
    {A, 'x', IDM_CLOSE}, {A, 'X', IDM_TO_HOST},
    {A, '0', IDM_KEY_ALT_0}, {A, '1', IDM_KEY_ALT_0 + 1}, {A, '2', IDM_KEY_ALT_0 + 2}, {A, '3', IDM_KEY_ALT_0 + 3},
    {A, '4', IDM_KEY_ALT_0 + 4}, {A, '5', IDM_KEY_ALT_0 + 5}, {A, '6', IDM_KEY_ALT_0 + 6}, {A, '7', IDM_KEY_ALT_0 + 7},
    {A, '8', IDM_KEY_ALT_0 + 8}, {A, '9', IDM_KEY_ALT_0 + 9},
    {V | C, VK_UP, IDM_LIST_UP}, {V | C, VK_DOWN, IDM_LIST_DOWN},
    {V | C, VK_TAB, IDM_KEY_CTRL_TAB}, {V | C | S, VK_TAB, IDM_KEY_CTRL_SHIFT_TAB},
    {V | S, VK_INSERT, IDM_KEY_SHIFT_INSERT},
    {V | A, VK_UP, IDM_KEY_ALT_UP}, {V | A, VK_DOWN, IDM_KEY_ALT_DOWN},
    {V | C | A, VK_UP, IDM_KEY_CTRL_ALT_UP}, {V | C | A, VK_DOWN, IDM_KEY_CTRL_ALT_DOWN},
    {V | C | S, VK_DOWN, IDM_KEY_CTRL_SHIFT_DOWN}, {V | C | S, VK_UP, IDM_KEY_CTRL_SHIFT_UP},
    {V | C | A | S, VK_UP, IDM_KEY_CTRL_ALT_SHIFT_UP}, {V | C | A | S, VK_DOWN, IDM_KEY_CTRL_ALT_SHIFT_DOWN},
    {V | C, VK_LEFT, IDM_KEY_CTRL_LEFT}, {V | C, VK_RIGHT, IDM_KEY_CTRL_RIGHT},
    {V, VK_DIVIDE, IDM_LIST_UP}, {V, VK_MULTIPLY, IDM_LIST_DOWN},
    {V, VK_ADD, IDM_KEY_ADD}, {V, VK_SUBTRACT, IDM_KEY_SUBTRACT},
    {V | C, VK_ADD, IDM_KEY_CTRL_ADD}, {V | C, VK_SUBTRACT, IDM_KEY_CTRL_SUBTRACT},
    {V | C, VK_INSERT, IDM_KEY_CTRL_INSERT},
    {V | C, VK_PRIOR, IDM_LIST_PAGEUP}, {V | C, VK_NEXT, IDM_LIST_PAGEDOWN},
    {V | C, VK_HOME, IDM_KEY_CTRL_HOME}, {V | C, VK_END, IDM_KEY_CTRL_END},
    {V, VK_F1, IDM_KEY_F1}, {V, VK_F2, IDM_FORWARD}, {V, VK_F3, IDM_KEY_F3}, {V, VK_F4, IDM_NEW_MESSAGE},
    {V, VK_F5, IDM_COPY}, {V, VK_F6, IDM_MOVE}, {V, VK_F7, IDM_KEY_F7}, {V, VK_F8, IDM_DELETE},
    {V, VK_F9, IDM_REPLY_TO_SENDER}, {V, VK_F10, IDM_REPLY_TO_NEWSGROUP}, {V, VK_F11, IDM_KEY_F11},
    {V, VK_F12, IDM_HEADER_KEY},
    {V | C, VK_F1, IDM_KEY_CTRL_F1}, {V | C, VK_F2, IDM_KEY_CTRL_F1 + 1},
    {V | C, VK_F3, IDM_KEY_CTRL_F1 + 2}, {V | C, VK_F4, IDM_KEY_CTRL_F1 + 3},
    {V | C, VK_F5, IDM_KEY_CTRL_F5}, {V | C, VK_F6, IDM_KEY_CTRL_F6},
    {V | C, VK_F7, IDM_KEY_CTRL_F7}, {V | C, VK_F8, IDM_KEY_CTRL_F7 + 1}, {V | C, VK_F9, IDM_KEY_CTRL_F7 + 2},
    {V | C, VK_F10, IDM_KEY_CTRL_F7 + 3}, {V | C, VK_F11, IDM_KEY_CTRL_F7 + 4}, {V | C, VK_F12, IDM_KEY_CTRL_F7 + 5},
    {V | S, VK_DOWN, IDM_NEXT_FOLDER}, {V | S, VK_UP, IDM_PREVIOUS_FOLDER},
    {V | S, VK_RIGHT, IDM_KEY_SHIFT_RIGHT}, {V | S, VK_LEFT, IDM_KEY_SHIFT_LEFT},
    {V | S, VK_HOME, IDM_KEY_SHIFT_HOME}, {V | S, VK_END, IDM_KEY_SHIFT_END},
    {V | A, VK_RETURN, IDM_KEY_ALT_ENTER}, {V | S, VK_RETURN, IDM_KEY_SHIFT_ENTER},
    {V | C | S, VK_RETURN, IDM_KEY_CTRL_SHIFT_ENTER},
    {V | S, VK_F1, IDM_KEY_SHIFT_F1}, {V | S, VK_F2, IDM_KEY_SHIFT_F1 + 1}, {V | S, VK_F3, IDM_KEY_SHIFT_F1 + 2},
    {V | S, VK_F4, IDM_KEY_SHIFT_F1 + 3}, {V | S, VK_F5, IDM_KEY_SHIFT_F1 + 4}, {V | S, VK_F6, IDM_KEY_SHIFT_F1 + 5},
    {V | S, VK_F7, IDM_KEY_SHIFT_F1 + 6}, {V | S, VK_F8, IDM_KEY_SHIFT_F1 + 7}, {V | S, VK_F9, IDM_KEY_SHIFT_F1 + 8},
    {V | S, VK_F10, IDM_KEY_SHIFT_F1 + 9}, {V | S, VK_F11, IDM_KEY_SHIFT_F1 + 10},
    {V | S, VK_F12, IDM_KEY_SHIFT_F1 + 11},
    {V | C, 'C', IDM_COPY_TEXT}, {V | C, 'F', IDM_FIND}, {V | C, 'G', IDM_FIND_NEXT},
};
// Computed here because sizeof needs the complete array: the header declares it without a size. A
// new row is counted without further change.
const int XrAcceleratorCount = static_cast<int>(sizeof XrAccelerators / sizeof XrAccelerators[0]);
