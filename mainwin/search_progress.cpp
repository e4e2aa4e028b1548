// The search's progress: the wait cursor and paint messages served while it runs. Only
// paint messages: input waits until the search is over, so nothing changes the list
// under it.
#include "mainwin/search_progress.h"

SearchProgress::SearchProgress() : m_start(GetTickCount()), m_lastPaint(m_start) {}

SearchProgress::~SearchProgress() {
  if (m_waiting) SetCursor(m_previousCursor);
}

void SearchProgress::Step() {
  if (++m_steps % CheckEvery) return;
  const DWORD now = GetTickCount();
  if (now - m_start < WaitAfter || now - m_lastPaint < PaintEvery) return;
  if (!m_waiting) m_previousCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  m_waiting = true;
  m_lastPaint = now;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
}
