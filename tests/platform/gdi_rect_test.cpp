// Rectangle arithmetic, against the platform's documented results.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct IntersectRow {
  RECT a, b;
  BOOL result;
  RECT expected;
};

TEST(GdiRect, IntersectRect) {
  const IntersectRow rows[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},  // touching edges only
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}},     // an empty one
      {{0, 0, 10, 10}, {-5, -5, 20, 20}, TRUE, {0, 0, 10, 10}},
  };
  for (const IntersectRow& row : rows) {
    // Filled with a value no row expects, so a FALSE result must really have written the zeros.
    RECT out{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(&out, &row.a, &row.b), row.result);
    EXPECT_TRUE(same(out, row.expected)) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
}

TEST(GdiRect, PtInRectIncludesLeftTopExcludesRightBottom) {
  RECT r{1, 2, 4, 6};
  struct Row {
    // With edges 1, 2, 4, 6 the last point inside is (3, 5).
    POINT p;
    BOOL in;
  } rows[] = {{{1, 2}, TRUE}, {{3, 5}, TRUE}, {{4, 3}, FALSE}, {{2, 6}, FALSE}, {{0, 3}, FALSE}};
  for (const Row& row : rows) EXPECT_EQ(PtInRect(&r, row.p), row.in) << row.p.x << "," << row.p.y;
}

TEST(GdiRect, EmptinessOffsetAndInflate) {
  RECT r;
  EXPECT_TRUE(SetRect(&r, 1, 1, 1, 5));
  EXPECT_TRUE(IsRectEmpty(&r));
  // A right edge left of the left edge also counts as empty, not just zero width.
  SetRect(&r, 5, 5, 3, 8);
  EXPECT_TRUE(IsRectEmpty(&r));
  SetRect(&r, 0, 0, 2, 3);
  EXPECT_FALSE(IsRectEmpty(&r));
  OffsetRect(&r, 10, -1);
  EXPECT_TRUE(same(r, RECT{10, -1, 12, 2}));
  // Each edge moves outwards: 10 - 1, -1 - 2, 12 + 1, 2 + 2.
  InflateRect(&r, 1, 2);
  EXPECT_TRUE(same(r, RECT{9, -3, 13, 4}));
  // Negative amounts shrink: left 9 + 2 and right 13 - 2 meet at 11, so the width is 0.
  InflateRect(&r, -2, -3);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  // A null rectangle counts as empty, while setting one fails.
  EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace
