// The owner-drawn lines of the message list: five columns drawn from the MessageItem,
// unread messages in blue, the focused line in the highlight colours; the order of the
// lines by path, and releasing a line's record.
//
// The columns keep their order and proportions (8, 50, 30 and 10 units, then the date),
// but the unit is taken from the width the date leaves: a unit of a hundredth of the
// whole line put the date's start within a few pixels of the right edge, so it never
// showed whole.
#include <algorithm>
#include <cstdio>

#include "mailstore/mailstore.h"
#include "mainwin/main_window.h"

namespace {

const MessageItem* ItemOf(ULONG_PTR data) { return reinterpret_cast<const MessageItem*>(data); }

void Column(HDC dc, const char* text, int left, int right, const RECT& item, UINT format) {
  RECT r{left, item.top + 1, right, item.bottom};
  DrawTextA(dc, text, -1, &r, format);
}

void LineBackground(const DRAWITEMSTRUCT* d, const MessageItem* m) {
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  if (d->itemState & ODS_FOCUS) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    return;
  }
  SetTextColor(dc, m->read ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 255));
  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  HGDIOBJ old = SelectObject(dc, window);
  if (d->itemState & ODS_SELECTED)
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  else
    FillRect(dc, &r, window);
  SelectObject(dc, old);
}

// A Date line ("Wed, 28 May 2024 23:59:59 +0200") as the summary keeps it: cut to its
// first 30 characters, the weekday and the comma removed.
constexpr char TypicalDate[] = " 28 May 2024 23:59:59 +020";
constexpr int DateGap = 10;   // between the size and the date
constexpr int RightEdge = 2;  // the selected line's outline and a pixel beside it

// The column unit: whole pixels, from what is left of the line once the date has the room
// a typical date needs at its right edge.
int ColumnUnit(HDC dc, const RECT& item, int* dateRoom) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, TypicalDate, static_cast<int>(sizeof TypicalDate - 1), &extent);
  *dateRoom = extent.cx;
  int left = item.right - RightEdge - 1 - DateGap - extent.cx;  // column 1 begins at 1
  return left > 0 ? left / 98 : 0;
}

}  // namespace

LRESULT DrawListLine(const DRAWITEMSTRUCT* d) {
  if (!d || !d->itemData) return 0;
  const MessageItem* m = ItemOf(d->itemData);
  HDC dc = d->hDC;
  SetBkMode(dc, TRANSPARENT);
  int dateRoom = 0;
  int u = ColumnUnit(dc, d->rcItem, &dateRoom);
  LineBackground(d, m);
  char number[12], size[12];
  std::snprintf(number, sizeof number, "%u", d->itemID + 1);
  std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(m->size));
  int c1 = 8 * u + 1, c2 = c1 + 50 * u, c3 = c2 + 30 * u, c4 = c3 + 10 * u, c5 = c4 + DateGap;
  Column(dc, number, 1, c1, d->rcItem, DT_LEFT);
  Column(dc, m->subject, c1, c2, d->rcItem, DT_LEFT);
  Column(dc, m->from, c2, c3, d->rcItem, DT_LEFT);
  Column(dc, size, c3, c4, d->rcItem, DT_RIGHT);
  Column(dc, m->date, c5, c5 + std::max(100 * u, dateRoom), d->rcItem, DT_LEFT);
  return 0;
}

LRESULT CompareListLines(const COMPAREITEMSTRUCT* c) {
  if (!c || !c->itemData1 || !c->itemData2) return 0;
  return lstrcmpA(ItemOf(c->itemData1)->path, ItemOf(c->itemData2)->path);
}

LRESULT DeleteListLine(const DELETEITEMSTRUCT* d) {
  if (d && d->itemData) FreeMessageItem(reinterpret_cast<MessageItem*>(d->itemData));
  return 0;
}
