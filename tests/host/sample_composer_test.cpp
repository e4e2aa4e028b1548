// The sample composer loaded as the message centre loads it: it accepts version 9 only,
// and MailDlg shows the request from section "M" of the settings file that the record
// names, in a message box "Composer" owned by the main window, and returns 1.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host_record.h"
#include "support/fixtures.h"
#include "support/window_fixture.h"

namespace {

using GvProc = BOOL (*)(HWND, BYTE);
using MailDlgProc = int (*)(HWND, void*);

template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

class SampleComposer : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    module = LoadLibraryA((std::string(XR_BIN_DIR) + "/libsample_composer.so").c_str());
    ASSERT_NE(module, nullptr);
    gv = as<GvProc>(GetProcAddress(module, "GV"));
    mail_dlg = as<MailDlgProc>(GetProcAddress(module, "MailDlg"));
    ASSERT_NE(gv, nullptr);
    ASSERT_NE(mail_dlg, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
    WindowTest::TearDown();
  }

  HMODULE module = nullptr;
  GvProc gv = nullptr;
  MailDlgProc mail_dlg = nullptr;
};

TEST_F(SampleComposer, AcceptsInterfaceVersionNineOnly) {
  HWND owner = top();
  for (int version : {0, 6, 8, 10, 255}) EXPECT_FALSE(gv(owner, static_cast<BYTE>(version))) << version;
  EXPECT_TRUE(gv(owner, 9));
}

TEST_F(SampleComposer, ShowsTheRequestInABoxOwnedByTheMainWindow) {
  xrtest::TempDir dir;
  std::string settings = dir.file("xr.ini");
  // A message path of 263 characters, the longest the list shows, is shown whole.
  const std::string path = "/m/" + std::string(252, 'p') + "/00000001";
  xrtest::write_file(settings,
                     "[M]\r\nA=dk4kb@db0ohr.ampr.org\r\nG=\r\nS=Re: Fieldday\r\nF=" + path + "\r\nR=\"> \"\r\nL=0\r\n");
  auto record = std::make_unique<xrhost::HostRecord>();
  std::string error;
  ASSERT_TRUE(xrhost::fill_record(*record, dir.path(), "", &error)) << error;
  HWND main = top();

  std::string caption, shown;
  HWND owner = nullptr;
  platform::testing::set_wait_hook([&] {
    HWND box = platform::testing::modal_window();
    if (!box) return;
    char text[64] = {};
    GetWindowTextA(box, text, sizeof text);
    caption = text;
    char request[2048] = {};
    GetWindowTextA(GetDlgItem(box, 0xFFFF), request, sizeof request);
    shown = request;
    owner = GetWindow(box, GW_OWNER);
    platform::testing::press(VK_RETURN);
  });
  EXPECT_EQ(mail_dlg(main, record->data()), 1);
  platform::testing::set_wait_hook(nullptr);
  EXPECT_EQ(caption, "Composer");
  EXPECT_EQ(owner, main);
  EXPECT_NE(shown.find("\nDatei: " + path + "\n"), std::string::npos) << shown;
}

TEST_F(SampleComposer, WithoutARecordShowsNothing) {
  platform::testing::set_wait_hook([] { ADD_FAILURE() << "nothing should wait"; });
  EXPECT_EQ(mail_dlg(top(), nullptr), 0);
  platform::testing::set_wait_hook(nullptr);
}

}  // namespace
