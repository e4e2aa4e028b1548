// The font of the message list and the viewer: the installed face names and the eight
// sizes offered, the saved choice, and ApplyFont building and handing out the font.
#include "common/common.h"
#include "panels/options_panel.h"

namespace {

constexpr const char* FontSizes[8] = {"6", "8", "10", "12", "14", "20", "24", "30"};
constexpr const char* DefaultFontSize = "10";  // the size of an empty size selector

int CALLBACK AddFaceName(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM selector) {
  SendMessageA(reinterpret_cast<HWND>(selector), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  return 1;  // the whole enumeration, never stopped early
}

void SelectBeginning(HWND selector, const Str255& text) {
  char buffer[256];
  text.copy_to(buffer, sizeof buffer);
  LRESULT index = SendMessageA(selector, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer));
  SendMessageA(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// An empty selector shows the entry of what the font was built with, when it has one.
void ShowInUse(HWND selector, const char* text) {
  if (SendMessageA(selector, CB_GETCURSEL, 0, 0) != CB_ERR) return;
  LRESULT index = SendMessageA(selector, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (index != CB_ERR) SendMessageA(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The selector's text, at most `limit` characters.
Str255 SelectorText(HWND selector, size_t limit) {
  char buffer[256] = {};
  GetWindowTextA(selector, buffer, static_cast<int>(limit + 1));
  return CStringToText(buffer);
}

}  // namespace

void FillFontSelectors(SessionRecord* session) {
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &all, AddFaceName, reinterpret_cast<LPARAM>(session->fontNameSelector), 0);
  ReleaseDC(nullptr, screen);
  for (const char* size : FontSizes)
    SendMessageA(session->fontSizeSelector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
}

SavedFont SelectSavedFont(SessionRecord* session) {
  const Str255& file = session->host->settingsFile;
  Str255 face = ReadSettingText(file, XR_FONT_FACE), size = ReadSettingText(file, XR_FONT_SIZE);
  SelectBeginning(session->fontNameSelector, face);
  SelectBeginning(session->fontSizeSelector, size);
  return SavedFont{!face.empty(), !size.empty()};
}

// Before anything was saved the selectors would stay empty while the list and the viewer
// use the stock face at size 10: they show that font instead. A saved name that no entry
// begins with (a font since removed) still leaves its selector empty.
void ShowFontInUse(SessionRecord* session, SavedFont saved) {
  if (!saved.face) ShowInUse(session->fontNameSelector, session->logFont.lfFaceName);
  if (!saved.size) ShowInUse(session->fontSizeSelector, DefaultFontSize);
}

void ApplyFont(SessionRecord* session) {
  if (session->font) DeleteObject(session->font);
  LOGFONTA& lf = session->logFont;
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  Str255 face = SelectorText(session->fontNameSelector, LF_FACESIZE - 1);
  if (!face.empty()) face.copy_to(lf.lfFaceName, LF_FACESIZE);
  Str255 size = SelectorText(session->fontSizeSelector, 4);
  if (size.empty()) size = DefaultFontSize;
  lf.lfHeight = TextToNumber(size);
  session->font = CreateFontIndirectA(&lf);

  HWND main = HostWindowHandle(session->host->mainWindow);
  HDC dc = GetDC(main);
  HGDIOBJ old = SelectObject(dc, session->font);
  TEXTMETRICA tm;
  // Without metrics the previous height stays: the list keeps a usable line height.
  if (GetTextMetricsA(dc, &tm)) session->fontHeight = tm.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(main, dc);

  InvalidateClient(session->messageList);
  PostMessageA(session->messageList, WM_SETFONT, reinterpret_cast<WPARAM>(session->font), 1);
  PostMessageA(session->viewer, WM_SETFONT, reinterpret_cast<WPARAM>(session->font), 1);
  PostMessageA(session->messageList, LB_SETITEMHEIGHT, 0, session->fontHeight + 2);
  WriteSettingText(session->host->settingsFile, XR_FONT_FACE, CStringToText(lf.lfFaceName));
  WriteSettingText(session->host->settingsFile, XR_FONT_SIZE, size);
}
