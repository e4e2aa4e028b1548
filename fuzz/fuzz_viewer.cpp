// LoadMessage, LayoutDocument and PaintViewer on arbitrary contents, in a real "xMail"
// pane on the headless display. The first three bytes choose the switches, the font and
// the pane's size; the rest is the message. After the layout the document must describe
// the text it holds (oracle::DocumentFault); then the pane is painted at every scroll
// position.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/library.h"
#include "common/vocabulary.h"
#include "robust/oracles/document_rules.h"
#include "support/scratch.h"
#include "viewer/viewer_window.h"

namespace {

HWND Pane = nullptr;
HFONT MonoFont = nullptr;

HWND create_pane() {
  LibraryInstance = GetModuleHandleA(nullptr);
  if (!RegisterViewerClass()) xrfuzz::fail("the viewer class cannot be registered");
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = LibraryInstance;
  wc.lpszClassName = "FuzzMain";
  RegisterClassA(&wc);
  HWND parent = CreateWindowExA(0, "FuzzMain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr,
                                LibraryInstance, nullptr);
  // The pane's document goes with the window when the process ends.
  static HWND main = parent;
  std::atexit([] { DestroyWindow(main); });
  HWND pane = CreateWindowExA(0, ViewerClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                              0, 0, 400, 300, parent, nullptr, LibraryInstance, nullptr);
  if (!pane) xrfuzz::fail("no pane");
  return pane;
}

HFONT create_mono_font() {
  LOGFONTA lf{};
  lf.lfHeight = 14;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
  return CreateFontIndirectA(&lf);
}

const ViewerDocument* document_of(HWND pane) {
  return reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XR_DISPLAY", "headless", 1);
  Pane = create_pane();
  MonoFont = create_mono_font();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const DWORD flags = data[0] & 7;
  HFONT font = (data[0] & 8) ? MonoFont : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  const int width = 2 + data[1] * 3;    // 2 .. 767: below the margin up to a wide pane
  const int height = 2 + data[2] * 2;   // 2 .. 512
  std::string_view message = xrfuzz::as_text(data + 3, size - 3);
  std::string path = xrfuzz::write_scratch("message", message);
  SendMessageA(Pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageA(Pane, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(flags));
  MoveWindow(Pane, 0, 0, width, height, TRUE);
  SendMessageA(Pane, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(path.c_str()));
  std::string fault = oracle::DocumentFault(document_of(Pane), message);
  xrfuzz::check(fault.empty(), fault.c_str(), message);
  fault = oracle::PaintEveryPosition(Pane);
  xrfuzz::check(fault.empty(), fault.c_str(), message);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return 0;
}
