// The font of the message list and the viewer: the installed face names and the eight
// sizes offered, the saved choice, and ApplyFont building and handing out the font.
#include "common/common.h"
#include "panels/options_panel.h"

namespace {

constexpr const char* FontSizes[8] = {"6", "8", "10", "12", "14", "20", "24", "30"};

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

void SelectSavedFont(SessionRecord* session) {
  const Str255& file = session->host->settingsFile;
  SelectBeginning(session->fontNameSelector, ReadSettingText(file, XR_FONT_FACE));
  SelectBeginning(session->fontSizeSelector, ReadSettingText(file, XR_FONT_SIZE));
}

void ApplyFont(SessionRecord* session) {
  if (session->font) DeleteObject(session->font);
  LOGFONTA& lf = session->logFont;
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  Str255 face = SelectorText(session->fontNameSelector, LF_FACESIZE - 1);
  if (!face.empty()) face.copy_to(lf.lfFaceName, LF_FACESIZE);
  Str255 size = SelectorText(session->fontSizeSelector, 4);
  if (size.empty()) size = "10";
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
