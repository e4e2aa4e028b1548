// The owner-drawn lines of the message list: five columns drawn from the MessageItem,
// unread messages in blue, the focused line in the highlight colours. The records, their
// order and their release are the mail store's.
//
// The columns keep their order and proportions (8, 50, 30 and 10 units, then the date),
// but the unit is taken from the width the date leaves: a unit of a hundredth of the
// whole line put the date's start within a few pixels of the right edge, so it never
// showed whole.
#include <algorithm>
#include <cstdio>

#include "common/common.h"
#include "mainwin/main_window.h"

namespace {

// The columns' widths in units: the entry's number, the subject, the sender, the size;
// the date then takes DateUnits or the room a typical date needs, whichever is wider.
constexpr int NumberUnits = 8, SubjectUnits = 50, SenderUnits = 30, SizeUnits = 10, DateUnits = 100;
constexpr int UnitsBeforeDate = NumberUnits + SubjectUnits + SenderUnits + SizeUnits;
constexpr int FirstColumnLeft = 1;  // the number begins a pixel inside the line
constexpr int TextDrop = 1;         // every column's text begins a pixel below the line's top

const MessageItem* ItemOf(ULONG_PTR data) { return reinterpret_cast<const MessageItem*>(data); }

void Column(HDC dc, const char* text, int left, int right, const RECT& item, UINT format) {
  RECT r{left, item.top + TextDrop, right, item.bottom};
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
  SetTextColor(dc, m->read ? GetSysColor(COLOR_WINDOWTEXT) : XrBlue);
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
  int left = item.right - RightEdge - FirstColumnLeft - DateGap - extent.cx;
  return left > 0 ? left / UnitsBeforeDate : 0;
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
  int c1 = FirstColumnLeft + NumberUnits * u, c2 = c1 + SubjectUnits * u, c3 = c2 + SenderUnits * u,
      c4 = c3 + SizeUnits * u, c5 = c4 + DateGap;
  Column(dc, number, FirstColumnLeft, c1, d->rcItem, DT_LEFT);
  Column(dc, m->subject, c1, c2, d->rcItem, DT_LEFT);
  Column(dc, m->from, c2, c3, d->rcItem, DT_LEFT);
  Column(dc, size, c3, c4, d->rcItem, DT_RIGHT);
  Column(dc, m->date, c5, c5 + std::max(DateUnits * u, dateRoom), d->rcItem, DT_LEFT);
  return 0;
}

