// A long search's progress on the layer's clock: nothing while the search is short; then
// the wait cursor, and the paint messages served every while, so that windows keep their
// pictures; the cursor as it was once the search is over.
#include "kernel/clock.h"
#include "mainwin/search_progress.h"
#include "support/window_fixture.h"

namespace t = platform::testing;
using xrtest::Recorder;

namespace {

class SearchProgressTest : public xrtest::WindowTest {
 protected:
  static void Steps(SearchProgress& progress, int n) {
    for (int i = 0; i < n; ++i) progress.Step();
  }
  static size_t Paints(HWND hwnd) { return Recorder::messages(hwnd, {WM_PAINT}).size(); }
};

TEST_F(SearchProgressTest, ALongSearchShowsTheWaitCursorAndKeepsPainting) {
  HWND window = top();
  t::run_until_idle();
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
  SetCursor(arrow);
  Recorder::clear();
  InvalidateRect(window, nullptr, TRUE);
  {
    SearchProgress progress;
    Steps(progress, 4 * SearchProgress::CheckEvery);
    EXPECT_EQ(Paints(window), 0u) << "a short search paints nothing";
    EXPECT_EQ(SetCursor(arrow), arrow) << "and keeps the cursor";
    platform::kernel::skip_clock(SearchProgress::WaitAfter);
    Steps(progress, SearchProgress::CheckEvery);
    EXPECT_EQ(Paints(window), 1u) << "painted once the search took a while";
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(SetCursor(wait), wait) << "the wait cursor shows";
    InvalidateRect(window, nullptr, TRUE);
    Steps(progress, 2 * SearchProgress::CheckEvery);
    EXPECT_EQ(Paints(window), 1u) << "not again before the next while";
    platform::kernel::skip_clock(SearchProgress::PaintEvery);
    Steps(progress, SearchProgress::CheckEvery);
    EXPECT_EQ(Paints(window), 2u);
  }
  EXPECT_EQ(SetCursor(arrow), arrow) << "the cursor as it was before the search";
}

}  // namespace
