// The panes as the mail store meets them, on the headless display: the stand-in main
// window (support/centre/stand_in_main.h), a recording viewer, the real folder selector
// and the real message list made by CreateMessageList, over a MailStore.
#pragma once

#include <string>
#include <vector>

#include "mailstore/mailstore.h"
#include "support/centre/stand_in_main.h"
#include "support/centre/store_fixture.h"
#include "support/window_fixture.h"

namespace xrtest {

class PanesTest : public WindowTest {
 protected:
  void SetUp() override;

  // Fills the selector from the mail root and lets the posted XRM_LOADFOLDER list the
  // folder it selects.
  void fill_and_list();
  // Selects the selector's entry with this text (none when there is no such entry), then
  // lists it with ScanFolder.
  void list_folder(const char* entry);

  // The list's entries as the file names of their records, in list order.
  std::vector<std::string> listed() const;
  MessageItem* item(int index) const;
  int selected() const;
  std::vector<std::string> selector_entries() const;
  // lParams of the XRM_SHOWMESSAGE messages the viewer received.
  std::vector<LPARAM> shown() const;

  MailStore store;
  HWND main = nullptr;
  HWND viewer = nullptr;
  HWND selector = nullptr;
  HWND list = nullptr;
};

}  // namespace xrtest
