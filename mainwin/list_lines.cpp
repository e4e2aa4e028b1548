// The owner-drawn lines of the message list: five columns drawn from the MessageItem,
// unread messages in blue, the focused line in the highlight colours; the order of the
// lines by path, and releasing a line's record.
#include <cstdio>

#include "mailstore/mailstore.h"
#include "mainwin/main_window.h"

namespace {

const MessageItem* ItemOf(ULONG_PTR data) { return reinterpret_cast<const MessageItem*>(data); }

void Column(HDC dc, const char* text, int left, int right, const RECT& item, UINT format) {
  // The text is clipped to this rectangle, so a long subject ends at its column's edge instead of
  // running into the sender.
  RECT r{left, item.top + 1, right, item.bottom};
  DrawTextA(dc, text, -1, &r, format);
}

void LineBackground(const DRAWITEMSTRUCT* d, const MessageItem* m) {
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  // Tested before the read flag, so an unread message shows no blue while its line has the focus.
  if (d->itemState & ODS_FOCUS) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    return;
  }
  SetTextColor(dc, m->read ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 255));
  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  // Rectangle fills with the brush selected into the device context, while FillRect is given its
  // own; the old brush must go back before the list box gets the context again.
  HGDIOBJ old = SelectObject(dc, window);
  if (d->itemState & ODS_SELECTED)
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  else
    FillRect(dc, &r, window);
  SelectObject(dc, old);
}

}  // namespace

LRESULT DrawListLine(const DRAWITEMSTRUCT* d) {
  if (!d || !d->itemData) return 0;
  const MessageItem* m = ItemOf(d->itemData);
  HDC dc = d->hDC;
  SetBkMode(dc, TRANSPARENT);
  // A hundredth of the width, rounded down. For 640 pixels u is 6, and the edges below are 49,
  // 349, 529, 589 and 599.
  int u = d->rcItem.right / 100;
  LineBackground(d, m);
  // Twelve bytes hold the largest 32-bit value, ten digits, and its NUL.
  char number[12], size[12];
  std::snprintf(number, sizeof number, "%u", d->itemID + 1);
  std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(m->size));
  int c1 = 8 * u + 1, c2 = c1 + 50 * u, c3 = c2 + 30 * u, c4 = c3 + 10 * u, c5 = c4 + 10;
  Column(dc, number, 1, c1, d->rcItem, DT_LEFT);
  Column(dc, m->subject, c1, c2, d->rcItem, DT_LEFT);
  Column(dc, m->from, c2, c3, d->rcItem, DT_LEFT);
  Column(dc, size, c3, c4, d->rcItem, DT_RIGHT);
  Column(dc, m->date, c5, c5 + 100 * u, d->rcItem, DT_LEFT);
  return 0;
}

LRESULT CompareListLines(const COMPAREITEMSTRUCT* c) {
  if (!c || !c->itemData1 || !c->itemData2) return 0;
  // The sign is the answer the list box expects: negative puts the first line before the second.
  return lstrcmpA(ItemOf(c->itemData1)->path, ItemOf(c->itemData2)->path);
}

LRESULT DeleteListLine(const DELETEITEMSTRUCT* d) {
  // The list box reports each removed line here, so the record lives as long as its line, and
  // pointers to it end with it.
  if (d && d->itemData) FreeMessageItem(reinterpret_cast<MessageItem*>(d->itemData));
  return 0;
}
