// A host directory of one's own with nothing but mail.ini and the mail: the real libxr.so
// opened on the record xr-host fills for it shows the copy and move dialogs with their
// German captions and asks the delete question in words, from xr-host's own texts; a
// texts.ini of the directory's own still wins.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "host_record.h"
#include "host_run.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;
namespace t = platform::testing;
using xrhost::HostRecord;

using GvProc = BOOL (*)(HWND, BYTE);
using CreateXrProc = BYTE (*)(void*);

template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// The message box's text is the child with this id.
constexpr int box_text_id = 0xFFFF;

std::string text_of(HWND hwnd) {
  char text[300] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// What the user reads in the three modal windows the keys open.
struct Seen {
  std::string copy_caption, move_caption, question_caption, question;
};

class BareHostDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(xrtest::built("libxr.so"))) GTEST_SKIP() << "libxr.so has not been built";
    t::reset_window_system();
    xrtest::write_file(dir.file("mail.ini"), "[POP]\r\nm=mail\r\n");
    dir.folder("mail/Eingang");
    dir.folder("mail/Archiv");
    xrtest::write_file(dir.file("mail/Eingang/00000001"), "From: a\r\nSubject: Erste\r\n\r\nHallo\r\n");
    library = LoadLibraryA(xrtest::built("libxr.so").c_str());
    ASSERT_NE(library, nullptr);
  }

  void TearDown() override {
    t::set_wait_hook(nullptr);
    if (library) FreeLibrary(library);
    t::reset_window_system();
  }

  // One session on the record xr-host fills: F5, F6 and Delete, each modal window read
  // and left with Escape, then the close box.
  Seen session() {
    auto record = std::make_unique<HostRecord>();
    std::string error;
    EXPECT_TRUE(xrhost::fill_host_record(*record, dir.path(), "", &error)) << error;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "BareTestHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, "BareTestHost", "xr-host", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                                instance, nullptr);
    record->set_handle(xrhost::HostWindowField, host);
    record->set_handle(xrhost::HostInstanceField, instance);
    auto gv = as<GvProc>(GetProcAddress(library, "GV"));
    auto create_xr = as<CreateXrProc>(GetProcAddress(library, "CreateXR"));
    EXPECT_TRUE(gv && create_xr && gv(host, 6));
    if (!create_xr) return {};

    Seen seen;
    auto read_and_leave = [](std::string* caption, std::string* text = nullptr) {
      return [caption, text] {
        HWND modal = t::modal_window();
        *caption = modal ? text_of(modal) : "<no modal window>";
        if (text && modal) *text = text_of(GetDlgItem(modal, box_text_id));
        t::press(VK_ESCAPE);
      };
    };
    std::vector<std::function<void()>> steps{
        [] { t::press(VK_F5); },     read_and_leave(&seen.copy_caption),
        [] { t::press(VK_F6); },     read_and_leave(&seen.move_caption),
        [] { t::press(VK_DELETE); }, read_and_leave(&seen.question_caption, &seen.question)};
    size_t next = 0;
    t::set_wait_hook([&] {
      HWND main = record->main_window();
      if (next < steps.size()) steps[next++]();
      else if (main) PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (main) PostMessageA(main, WM_NULL, 0, 0);
    });
    create_xr(record->data());
    t::set_wait_hook(nullptr);
    DestroyWindow(host);
    return seen;
  }

  xrtest::TempDir dir;
  HMODULE library = nullptr;
};

TEST_F(BareHostDirectory, GetsTheGermanCaptionsAndTheDeleteQuestion) {
  Seen seen = session();
  EXPECT_EQ(seen.copy_caption, "In Ordner kopieren");
  EXPECT_EQ(seen.move_caption, "In Ordner verschieben");
  EXPECT_EQ(seen.question_caption, "Best\xE4tigung");
  EXPECT_EQ(seen.question, "Nachricht wirklich l\xF6schen?");
  EXPECT_FALSE(fs::exists(dir.file("texts.ini"))) << "xr-host writes nothing into the host directory";
  EXPECT_TRUE(fs::exists(dir.file("mail/Eingang/00000001"))) << "Escape kept the message";
}

TEST_F(BareHostDirectory, WithATextsFileOfItsOwnShowsThoseTexts) {
  xrtest::write_file(dir.file("texts.ini"), "[N]\r\nA=Kopie nach\r\nB=Ablegen in\r\nC=Weg damit?\r\n");
  Seen seen = session();
  EXPECT_EQ(seen.copy_caption, "Kopie nach");
  EXPECT_EQ(seen.move_caption, "Ablegen in");
  EXPECT_EQ(seen.question, "Weg damit?");
}

}  // namespace
