// Playing the key script: each time a message loop of the message centre would wait
// (its own, a dialog's, a message box's, a menu's), the next token goes into the input
// queue. On the headless display the session then ends, as for a program that must close,
// and the message centre is closed as by its close box.
#pragma once

#include <cstddef>
#include <vector>

#include "host_record.h"
#include "host_script.h"

namespace xrhost {

class ScriptPlayer {
 public:
  // `close_after`: once the script is done, close the message centre (the headless display,
  // where nobody else could).
  ScriptPlayer(std::vector<Step> steps, const HostRecord& record, HWND host_window, bool close_after);

  // The wait hook: plays one token (a shot and the tokens after it in the same moment, as
  // a shot feeds no input), or one step of closing (the end of the session first). When
  // closing makes no progress, it reports that and ends the process with status 4, since
  // the loop would wait forever.
  void on_idle();

  size_t steps_left() const { return m_steps.size() - m_next; }
  // Shots of the script (and --screenshot) whose picture was not written: it could not
  // be, there was no window, or the message centre closed before the shot's turn.
  size_t pictures_missing() const;

 private:
  bool play(const Step& step);  // true when it gave the queue something to do
  void take_shot(const Step& step);
  void play_mouse(const Step& step);
  void close_step();
  HWND main_window(const Step& step) const;
  void keep_going();

  std::vector<Step> m_steps;
  size_t m_next = 0;
  const HostRecord& m_record;
  HWND m_host_window;
  bool m_close_after;
  int m_closing_moments = 0;
  size_t m_pictures_written = 0;
};

}  // namespace xrhost
