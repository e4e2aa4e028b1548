// What a long search shows meanwhile: once it has taken a while, the wait cursor, and the
// windows repainted where they need it, so that a window another one uncovered does not
// stay blank until the search is over.
#pragma once

#include "platform/win32.h"

class SearchProgress {
 public:
  // After this long the wait cursor shows and painting begins, every PaintEvery
  // milliseconds; the clock is read every CheckEvery steps.
  static constexpr DWORD WaitAfter = 150;
  static constexpr DWORD PaintEvery = 50;
  static constexpr int CheckEvery = 32;

  SearchProgress();
  ~SearchProgress();  // the cursor as it was
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // One message searched.
  void Step();

 private:
  DWORD m_start;
  DWORD m_lastPaint;
  int m_steps = 0;
  bool m_waiting = false;
  HCURSOR m_previousCursor = nullptr;
};
