// Finding a text: in the shown message after the occurrence it shows, then in the
// following messages of the list in list order, the first that holds it selected as the
// user would select it and its first occurrence selected in the viewer; a message box
// when none of them does. The window keeps painting while a long search reads files.
#include <cstring>
#include <string>
#include <string_view>

#include "mailstore/mailstore.h"
#include "mainwin/main_window.h"
#include "mainwin/search_progress.h"

namespace {

constexpr char FindCaption[] = "Suchen";

// The entry `index` selected as a click would select it: the main window shows and marks
// it, and the viewer, once it has loaded it, selects the text's first occurrence.
void SelectFoundMessage(HWND mainWindow, SessionRecord* session, LRESULT index) {
  SendMessageA(session->messageList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(session->messageList));
  PostMessageA(session->viewer, XRM_FINDTEXT, FindFromStart, reinterpret_cast<LPARAM>(&session->find));
}

// The index of the first message after `index` that holds the pattern, or -1.
LRESULT FollowingMessageHolding(const SessionRecord* session, LRESULT index, const TextPattern& pattern) {
  const LRESULT count = SendMessageA(session->messageList, LB_GETCOUNT, 0, 0);
  MessageSearch search;
  SearchProgress progress;
  for (LRESULT i = index < 0 ? 0 : index + 1; i < count; ++i) {
    if (MessageHolds(ItemAt(session->messageList, i), pattern, search)) return i;
    progress.Step();
  }
  return -1;
}

void SayNotFound(HWND owner, std::string_view searched) {
  const std::string text = "\x84" + std::string(searched) + "\x93 wurde nicht gefunden.";
  MessageBoxA(owner, text.c_str(), FindCaption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void FindNext(HWND mainWindow, SessionRecord* session, HWND owner) {
  const FindRequest& request = session->find;
  const size_t length = strnlen(request.text, FindTextSize);
  if (length == 0) return;
  if (SendMessageA(session->viewer, XRM_FINDTEXT, FindAfterCurrent, reinterpret_cast<LPARAM>(&request))) return;
  LRESULT shown = SendMessageA(session->messageList, LB_GETCURSEL, 0, 0);
  const TextPattern pattern(std::string_view(request.text, length), request.matchCase != 0);
  const LRESULT found = FollowingMessageHolding(session, shown, pattern);
  if (found >= 0)
    SelectFoundMessage(mainWindow, session, found);
  else
    SayNotFound(owner, std::string_view(request.text, length));
}
