// The scenario fixture: the host's side of a session, played in the test's own process.
#include "support/centre/centre_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "common/vocabulary.h"
#include "entry/entry.h"

namespace xrtest {
namespace {

// Plays the host around a session that runs in the test's own process. SetUp starts the library
// and fills the host record with paths in the temporary folder and a window that records its
// commands. run() then blocks in RunSession while the wait hook feeds it one step per idle call.
// Other sessions and deliveries are child processes working on the same folder. The command log is
// one static vector for the whole process, so SetUp has to empty it for each test.
std::vector<WPARAM>& commands() {
  static std::vector<WPARAM> c;
  return c;
}

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) commands().push_back(w);
  return DefWindowProcA(h, m, w, l);
}

void put(Str255& field, const std::string& text) { field = Str255(text); }

}  // namespace

void CentreTest::SetUp() {
  platform::testing::reset_window_system();
  commands().clear();
  ASSERT_TRUE(StartLibrary(GetModuleHandleA(nullptr)));
  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TestHost";
  RegisterClassA(&wc);
  host_window = CreateWindowExA(0, "TestHost", "host", WS_OVERLAPPED, 600, 500, 200, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
  mail = dir.folder("mail");
  put(host.baseDirectory, dir.path());
  put(host.mailSettingsFile, dir.file("mail.ini"));
  put(host.settingsFile, dir.file("xr.ini"));
  put(host.textFile, dir.file("texts.ini"));
  host.fontHeight = 13;
  host.hostWindow = HostHandleField(host_window);
  host.hostInstance = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
  setenv("XR_COMPOSER_LOG", dir.file("composer.log").c_str(), 1);
}

void CentreTest::TearDown() {
  // The hook set by run() captures the fixture, so it must be gone before the fixture is.
  platform::testing::set_wait_hook(nullptr);
  platform::testing::reset_window_system();
  StopLibrary(GetModuleHandleA(nullptr));
}

void CentreTest::message(const std::string& folder, const std::string& name, const std::string& bytes) {
  dir.folder("mail/" + folder);
  write_file(message_path(folder, name), bytes);
}

std::string CentreTest::message_path(const std::string& folder, const std::string& name) const {
  return mail + folder + "/" + name;
}

void CentreTest::profile(const std::string& file, const std::string& bytes) { write_file(dir.file(file), bytes); }

std::string CentreTest::profile_value(const std::string& file, const char* section, const char* key) {
  char buffer[512];
  GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, dir.file(file).c_str());
  return buffer;
}

void CentreTest::use_composer(const std::string& kind) {
  std::string path = std::string(XR_BIN_DIR) + "/libtest_composer_" + kind + ".so";
  // Cleared first, so that a shorter path leaves no tail of a longer one behind it.
  std::memset(host.composerLibrary, 0, sizeof host.composerLibrary);
  std::memcpy(host.composerLibrary, path.c_str(), path.size());
}

std::string CentreTest::composer_log() const { return read_file(dir.file("composer.log")); }

int CentreTest::run_second_session(const std::string& keys) {
  const std::string program = std::string(XR_BIN_DIR) + "/xr-host";
  const std::string home = dir.folder("home"), data = dir.folder("data");
  pid_t child = ::fork();
  if (child == 0) {
    // Only the child's standard output is dropped; its error output still reaches the test's.
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::setenv("XR_DISPLAY", "headless", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), "--headless", "--base", dir.path().c_str(), "--keys", keys.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polls every 10 ms, 6000 times, which makes about a minute before the child is killed and
  // reaped. A child ended by a signal also gives -1, and a program that could not be started gives
  // 127.
  for (int waited = 0; waited < 60000; waited += 10) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

void CentreTest::deliver(const std::string& text) {
  // Named by the process: a test's children deliver too.
  std::string input = dir.file("delivery-" + std::to_string(::getpid()));
  // The text goes through a file, so the child meets the end of its input by itself and no pipe
  // has to be fed.
  write_file(input, text);
  std::string program = std::string(XR_BIN_DIR) + "/xr-host", base = dir.path();
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open(input.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::execl(program.c_str(), program.c_str(), "--base", base.c_str(), "--deliver", "Eingang", nullptr);
    ::_exit(127);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  // A failed assertion returns from this function only; the calling step carries on.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void CentreTest::run(std::vector<std::function<void()>> steps) {
  // The hook is stored as a copyable function; the shared pointer makes its copies work on one
  // queue.
  auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
  platform::testing::set_wait_hook([this, queue] {
    if (!queue->empty()) {
      // Taken off the queue before it runs, so if the step itself waits and the hook is called
      // again, the next step plays and not the same one.
      auto step = queue->front();
      queue->pop_front();
      step();
      // A step that only looks leaves the loop something to retrieve, so it goes on.
      if (HWND m = main()) PostMessageA(m, WM_NULL, 0, 0);
      return;
    }
    // With two steps, the first two calls play them and later ones come here. A dialog is answered
    // first, one Escape per call, and the close is posted only when none is left.
    if (platform::testing::modal_window()) {
      platform::testing::press(VK_ESCAPE);
      return;
    }
    if (HWND m = main()) PostMessageA(m, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  RunSession(&host);
  platform::testing::set_wait_hook(nullptr);
}

int CentreTest::list_count() const {
  // Goes through the global Session, so it is for steps played while the session runs.
  return static_cast<int>(SendMessageA(Session->messageList, LB_GETCOUNT, 0, 0));
}

int CentreTest::list_selection() const {
  return static_cast<int>(SendMessageA(Session->messageList, LB_GETCURSEL, 0, 0));
}

std::string CentreTest::folder_text() const {
  char buffer[256] = {};
  GetWindowTextA(Session->folderSelector, buffer, sizeof buffer);
  return buffer;
}

DWORD CentreTest::view_flags() const {
  return static_cast<DWORD>(SendMessageA(Session->viewer, XRM_GETVIEWFLAGS, 0, 0));
}

bool CentreTest::menu_checked(UINT id) const {
  return (GetMenuState(GetMenu(main()), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::vector<WPARAM> CentreTest::host_commands() const { return commands(); }

}  // namespace xrtest
