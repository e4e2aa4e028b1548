// The mail store and the viewer on real windows of the headless display: the stand-in
// main window (support/centre/stand_in_main.h), the real folder selector, the message
// list made by CreateMessageList and a real "xMail" viewer pane, over a MailStore.
#pragma once

#include <string>

#include "mailstore/mailstore.h"
#include "support/centre/stand_in_main.h"
#include "support/centre/store_fixture.h"
#include "support/window_fixture.h"
#include "viewer/document.h"

namespace xrtest {

class StoreWindowsTest : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the selector from the mail root, selects "Mail:" + name and lists it; the posted
  // requests run, so the viewer shows the first unread message, marked read.
  void list_folder(const std::string& name);
  // Selects entry `index` as the main window does: the viewer is asked to show it, and an
  // unread entry is marked read; then the posted request runs.
  void show(int index);

  int count() const;
  MessageItem* item(int index) const;
  int selected() const;
  const ViewerDocument* document() const;
  // The viewer's switches replaced, then the entry shown again, so a layout applies them.
  void show_with_flags(int index, DWORD flags);

  MailStore store;
  HWND main = nullptr;
  HWND selector = nullptr;
  HWND list = nullptr;
  HWND viewer = nullptr;
};

}  // namespace xrtest
