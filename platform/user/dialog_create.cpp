// DialogBoxParamA: a dialog from a module's registered template - its font, the dialog
// units converted with that font's base units, the window, its controls, WM_INITDIALOG
// and the initial focus - run modally.
#include <algorithm>
#include <cstring>

#include "user/control_drawing.h"
#include "user/dialog.h"
#include "user/resources.h"
#include "user/window.h"

namespace platform::user {
namespace {

struct BaseUnits {
  int x = 1;  // pixels per 4 horizontal dialog units
  int y = 1;  // pixels per 8 vertical dialog units
};

// The template's face at its point size on a 96 dpi screen; fontconfig substitutes a
// face that is not installed.
HFONT template_font(const DLGTEMPLATEA& t) {
  if (!(t.style & DS_SETFONT) || !t.fontFace) return nullptr;
  LOGFONTA lf{};
  lf.lfHeight = -((static_cast<LONG>(t.pointSize) * 96 + 36) / 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, t.fontFace, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// The average width of the 52 Latin letters, rounded, and the character height.
BaseUnits base_units(HGDIOBJ font) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  TEXTMETRICA tm{};
  GetTextExtentPoint32A(dc, kLetters, 52, &extent);
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  BaseUnits b;
  b.x = std::max(1, static_cast<int>((extent.cx + 26) / 52));
  b.y = std::max(1, static_cast<int>(tm.tmHeight));
  return b;
}

RECT to_pixels(const BaseUnits& b, int x, int y, int cx, int cy) {
  return RECT{x * b.x / 4, y * b.y / 8, (x + cx) * b.x / 4, (y + cy) * b.y / 8};
}

// The window's place: the template's rectangle is its client area, relative to the
// owner's client origin (or centred with DS_CENTER), kept on the desktop.
void place_dialog(HWND dialog, const DLGTEMPLATEA& t, const BaseUnits& b, HWND owner) {
  RECT client = to_pixels(b, t.x, t.y, t.cx, t.cy);
  set_client_size(dialog, client.right - client.left, client.bottom - client.top);
  RECT window;
  GetWindowRect(dialog, &window);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  int width = window.right - window.left, height = window.bottom - window.top;
  POINT at{client.left, client.top};
  if (owner) ClientToScreen(owner, &at);
  at.x -= origin.x - window.left;
  at.y -= origin.y - window.top;
  SIZE desk{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (t.style & DS_CENTER) at = POINT{(desk.cx - width) / 2, (desk.cy - height) / 2};
  at.x = std::max(LONG{0}, std::min(at.x, desk.cx - width));
  at.y = std::max(LONG{0}, std::min(at.y, desk.cy - height));
  SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool create_controls(HWND dialog, const DLGTEMPLATEA& t, const BaseUnits& b, HINSTANCE instance, HFONT font) {
  for (int i = 0; i < t.itemCount; ++i) {
    const DLGITEMTEMPLATEA& item = t.items[i];
    RECT r = to_pixels(b, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExA(item.exStyle, item.className, item.text ? item.text : "", item.style | WS_CHILD,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    if (!control) return false;
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The template's BS_DEFPUSHBUTTON is the dialog's own default button.
    if (!GetWindowLongPtrA(dialog, kSlotDefId) && (send(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      SetWindowLongPtrA(dialog, kSlotDefId, item.id);
  }
  return true;
}

// The dialog window with its controls, hidden, not yet initialised; none on failure.
HWND create_dialog(const DLGTEMPLATEA& t, HINSTANCE instance, HWND owner, DLGPROC proc) {
  HFONT font = template_font(t);
  HGDIOBJ measured = font_or_system(font);
  DWORD ex_style = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  HWND dialog = CreateWindowExA(ex_style, kDialogClass, t.caption ? t.caption : "", t.style & ~WS_VISIBLE, 0, 0,
                                0, 0, owner, nullptr, instance, nullptr);
  if (!dialog) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  SetWindowLongPtrA(dialog, kSlotOwnedFont, reinterpret_cast<LONG_PTR>(font));
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  BaseUnits b = base_units(measured);
  place_dialog(dialog, t, b, owner);
  if (!create_controls(dialog, t, b, instance, font)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  return dialog;
}

// WM_INITDIALOG names the first tab stop; a nonzero answer gives it the focus.
void initialise(HWND dialog, LPARAM param) {
  HWND first = next_tab_stop(dialog, nullptr, false);
  LRESULT answer = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (answer && first && IsWindow(first) && IsWindow(dialog) &&
      !(GetWindowLongPtrA(dialog, kSlotFlags) & kDialogEnded)) {
    SetFocus(first);
    if (IsWindow(first) && (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
      SendMessageA(first, EM_SETSEL, 0, -1);
  }
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

intptr_t WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const RESOURCEENTRYA* entry = find_resource(instance, RESOURCE_DIALOG, templateName);
  if (!entry || !entry->data) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  const auto& t = *static_cast<const DLGTEMPLATEA*>(entry->data);
  if (t.itemCount < 0 || (t.itemCount > 0 && !t.items)) return -1;
  HWND dialog = create_dialog(t, instance, owner, proc);
  if (!dialog) return -1;
  initialise(dialog, param);
  if (!IsWindow(dialog)) return -1;
  return run_modal_dialog(dialog);
}
