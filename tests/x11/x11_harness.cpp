// The X11 test harness: child processes with time limits, the X tools' reports, xwd
// pictures, helper clients, and the fixture.
//
// Sections: processes | queue | window facts | screenshots | helper clients | fixture
#include "x11_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "display/display.h"
#include "support/fixtures.h"
#include "user/paint.h"

namespace xrtest::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Collects output until end of file, which comes only when every copy of the pipe's write end is
// closed, those of grandchildren included. On a read error it returns what it has so far.
std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      continue;
    }
    // A signal that interrupts the read is not the end of the output.
    if (n < 0 && errno == EINTR) continue;
    return out;
  }
}

// Starts `argv` with its stdout (and, when wanted, stdin) on pipes; returns the pid.
int spawn(const std::vector<std::string>& argv, int* out_fd, int* in_fd) {
  // Close-on-exec keeps these ends out of children started later. A stray copy of a write end
  // would hold back the end of file the reader waits for.
  int out[2] = {-1, -1}, in[2] = {-1, -1};
  if (out_fd && pipe2(out, O_CLOEXEC) != 0) return -1;
  if (in_fd && pipe2(in, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // The copy made by dup2 does not carry close-on-exec, so it survives the exec while the
    // original ends close.
    if (out_fd) dup2(out[1], 1);
    if (in_fd) dup2(in[0], 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if the exec failed. _exit skips the exit handlers and buffered output copied
    // from the test process; 127 is the shell's status for a command not found.
    _exit(127);
  }
  // The parent drops the child's end at once; while it held the write end open, read_all would
  // never see the end of file.
  if (out_fd) {
    close(out[1]);
    *out_fd = out[0];
  }
  if (in_fd) {
    close(in[0]);
    *in_fd = in[1];
  }
  return pid;
}

// Asks with SIGTERM, polls for up to 200 x 10 ms = 2 seconds, then kills. Either way the child is
// collected, so no zombie stays.
void stop(int pid) {
  // The guard matters: kill() with 0 signals the caller's whole process group, and with -1 every
  // process it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Returns the rest of the line after the first occurrence of the label, without leading blanks:
// "Width: 300" gives "300". A missing label and an empty value both give an empty string.
std::string field(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return "";
  size_t start = at + label.size();
  size_t end = text.find('\n', start);
  std::string v = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t first = v.find_first_not_of(" \t");
  return first == std::string::npos ? "" : v.substr(first);
}

}  // namespace

// ---------------------------------------------------------------- processes

Output run(const std::string& command, int seconds) {
  // timeout sends SIGTERM after the given seconds and SIGKILL two seconds later, so a hung tool
  // cannot hang the tests.
  int fd = -1;
  int pid = spawn({"timeout", "-k", "2", std::to_string(seconds), "/bin/sh", "-c", command}, &fd, nullptr);
  Output r;
  if (pid < 0) return r;
  // The output is read before waiting: a child that fills the pipe would block on its write and
  // never end.
  r.out = read_all(fd);
  close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // 124 is how timeout reports that the time ran out. That and a death by signal both become -1.
  r.status = WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1;
  return r;
}

Process::Process(const std::string& command, const std::string& out_file, const std::string& err_file) {
  // With exec the command replaces the shell, so pid_ is the command itself and the signals from
  // stop() reach it. The file names go into the shell line unquoted and must be plain words.
  pid_ = spawn({"/bin/sh", "-c", "exec " + command + " >" + out_file + " 2>" + err_file}, nullptr, nullptr);
}

Process::~Process() { stop(pid_); }

// Pumps the queue while it waits, so the child can still get answers from windows of this process.
// Returns the exit status, or -1 on a timeout, a death by signal or a child already collected.
int Process::wait(int milliseconds) {
  int status = -1;
  bool ended = pump_until(
      [&] {
        if (pid_ <= 0) return true;
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) != pid_) return false;
        // Once collected, the pid may be reused by the system, so it is forgotten and the
        // destructor signals nothing.
        pid_ = -1;
        status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return true;
      },
      milliseconds);
  return ended ? status : -1;
}

// Lower case, with no padding, as xprop prints window ids: 4194305 gives 0x400001.
std::string hex(unsigned long id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%lx", id);
  return buf;
}

// ---------------------------------------------------------------- queue

namespace {

void drain() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message is dropped, so that a test closing its last window can go on pumping.
    if (m.message == WM_QUIT) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  // Presents come after the messages, so what the handlers changed is shown in the same pass.
  platform::user::present_all();
  platform::display().poll_input();  // sends what the presents asked for
}

}  // namespace

// The condition is tried after a drain and at least once, even with a limit of 0. The clock is
// read only between tries, so a slow condition can overrun the limit.
bool pump_until(const std::function<bool()>& done, int milliseconds) {
  auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    drain();
    if (done()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

void pump_for(int milliseconds) {
  // The condition never holds, so the whole time is spent pumping.
  pump_until([] { return false; }, milliseconds);
}

// ---------------------------------------------------------------- window facts

unsigned long find_window(const std::string& exact_title, int milliseconds) {
  unsigned long id = 0;
  pump_until(
      [&] {
        // The title lands in a regular expression inside single quotes: pattern characters keep
        // their meaning, and a quote would end the shell string.
        Output r = run("xdotool search --name '^" + exact_title + "$'");
        // xdotool prints decimal ids, one per line; strtoul stops at the first line's end, so the
        // first match wins.
        id = r.status == 0 ? std::strtoul(r.out.c_str(), nullptr, 10) : 0;
        return id != 0;
      },
      milliseconds);
  return id;
}

WindowInfo window_info(unsigned long id) {
  Output r = run("xwininfo -id " + hex(id) + " 2>/dev/null");
  WindowInfo info;
  // A window that no longer exists makes xwininfo fail; ForeignWindow::close relies on ok to
  // notice that.
  if (r.status != 0) return info;
  info.ok = true;
  info.x = std::atoi(field(r.out, "Absolute upper-left X:").c_str());
  info.y = std::atoi(field(r.out, "Absolute upper-left Y:").c_str());
  info.width = std::atoi(field(r.out, "Width:").c_str());
  info.height = std::atoi(field(r.out, "Height:").c_str());
  info.override_redirect = field(r.out, "Override Redirect State:") == "yes";
  // IsViewable means that the window and all its ancestors are mapped, so a client inside an
  // unmapped frame does not count.
  info.viewable = field(r.out, "Map State:") == "IsViewable";
  return info;
}

std::string property(unsigned long id, const std::string& name) {
  // xprop shows texts in the locale's encoding.
  Output r = run("LC_ALL=C.UTF-8 xprop -id " + hex(id) + " " + name);
  // The text is checked as well as the status, because xprop reports a missing property in its
  // output.
  if (r.status != 0 || r.out.find("not found") != std::string::npos || r.out.find("no such atom") != std::string::npos)
    return "";
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

unsigned long focused_window() {
  Output r = run("xdotool getwindowfocus");
  return r.status == 0 ? std::strtoul(r.out.c_str(), nullptr, 10) : 0;
}

// ---------------------------------------------------------------- screenshots

namespace {

uint32_t be32(const std::string& b, size_t at) {
  // The step through unsigned char stops a byte such as 0xFF from being sign-extended and flooding
  // the higher bits.
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

// Moves one colour channel down to bit 0 and scales it to 8 bits. Mask 0xFF0000 on 0x123456 gives
// 0x12; a 5-bit channel is shifted up by 3, so its full value 31 becomes 248.
uint32_t channel(uint32_t pixel, uint32_t mask) {
  // Counting the trailing zeros of 0 is undefined, so an empty mask is handled first.
  if (!mask) return 0;
  int shift = __builtin_ctz(mask);
  uint32_t v = (pixel & mask) >> shift;
  int bits = __builtin_popcount(mask);
  return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
}

}  // namespace

// XWD: a header of big-endian 32-bit fields, the window name, the colour map, then the
// pixels in the image's byte order.
bool screenshot(unsigned long id, Picture* out) {
  TempDir dir;
  std::string file = dir.file("shot.xwd");
  if (run("xwd -silent -id " + hex(id) + " -out " + file).status != 0) return false;
  std::string b = read_file(file);
  // The last field read below ends at byte 80, so this check keeps all the header reads inside the
  // file.
  if (b.size() < 100) return false;
  uint32_t header_size = be32(b, 0), format = be32(b, 8), width = be32(b, 16), height = be32(b, 20);
  uint32_t byte_order = be32(b, 28), bits_per_pixel = be32(b, 44), bytes_per_line = be32(b, 48);
  uint32_t red = be32(b, 56), green = be32(b, 60), blue = be32(b, 64), colours = be32(b, 76);
  if (format != 2 || bits_per_pixel != 32) return false;  // ZPixmap of 32-bit pixels only
  // The header size counts the window name too; each colour map entry takes 12 bytes.
  size_t data = header_size + static_cast<size_t>(colours) * 12;
  // Checked before the picture is touched: on failure the caller's picture stays as it was, and
  // the loop below cannot read past the end.
  if (b.size() < data + static_cast<size_t>(bytes_per_line) * height) return false;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are stepped by bytes_per_line, not width * 4, as the server may pad them.
      size_t at = data + static_cast<size_t>(y) * bytes_per_line + x * 4;
      uint32_t p = byte_order == 0 ? static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                                         static_cast<unsigned char>(b[at + 2]) << 16 |
                                         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24
                                   : be32(b, at);
      // Pixels end up as 0xRRGGBB whatever the server's masks are, the same form read_png gives,
      // so the two can be compared.
      out->pixels[static_cast<size_t>(y) * width + x] =
          (channel(p, red) << 16) | (channel(p, green) << 8) | channel(p, blue);
    }
  return true;
}

bool read_png(const std::string& path, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory on little-endian machines
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  // A row stride of 0 means tightly packed rows, which is how the vector was sized.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.resize(pixels.size());
  // Drops the alpha byte, which screenshot() does not have either.
  for (size_t i = 0; i < pixels.size(); ++i) out->pixels[i] = pixels[i] & 0xFFFFFF;
  return true;
}

// ---------------------------------------------------------------- helper clients

ForeignWindow::ForeignWindow(int x, int y, int width, int height) {
  static int serial = 0;
  // The process id and a counter make the title unique, so the search cannot pick up a window of
  // another test run or an earlier one here.
  std::string title = "foreign-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", width, height, x, y);
  std::string command = std::string("exec xlogo -geometry ") + geometry + " -title " + title + " 2>/dev/null";
  pid_ = spawn({"/bin/sh", "-c", command}, nullptr, nullptr);
  id_ = find_window(title);
  // A window that never turned up leaves id_ at 0, and there is nothing to wait for.
  if (id_) pump_until([&] { return window_info(id_).viewable; });
}

ForeignWindow::~ForeignWindow() {
  close();
  // Gives the layer time to handle what the window's disappearance uncovers.
  pump_for(50);
}

void ForeignWindow::close() {
  // Makes a second call harmless, as when a test closes the window and the destructor follows.
  if (pid_ < 0) return;
  stop(pid_);
  pid_ = -1;
  // The server may drop the window a little after the process ends, so this waits up to 100 rounds
  // until xwininfo no longer finds it.
  for (int i = 0; i < 100 && id_ && window_info(id_).ok; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Starts the probe's manager and waits up to 5 seconds for its "ready" line. The output pipe can
// be closed after that, because the manager prints nothing more; the command pipe stays open for
// move().
WindowManager::WindowManager(bool take_focus) {
  int out = -1;
  std::vector<std::string> argv{XR_BIN_DIR "/x11_probe", "wm"};
  if (take_focus) argv.push_back("take-focus");
  pid_ = spawn(argv, &out, &commands_);
  if (pid_ < 0) return;
  pollfd p{out, POLLIN, 0};
  std::string line;
  if (poll(&p, 1, 5000) == 1) {
    char buf[64] = {};
    ssize_t n = read(out, buf, sizeof buf - 1);
    if (n > 0) line.assign(buf, static_cast<size_t>(n));
  }
  ::close(out);
  // Searching backwards from position 0 tests only whether the line starts with the word. Silence,
  // an early exit or other text all count as a failed start.
  if (line.rfind("ready", 0) != 0) {
    stop(pid_);
    pid_ = -1;
  }
}

WindowManager::~WindowManager() {
  // End of input alone does not end the manager, which merely stops reading commands, so it is
  // stopped as well.
  if (commands_ >= 0) ::close(commands_);
  stop(pid_);
  pump_for(50);
}

void WindowManager::move(unsigned long client, int x, int y) {
  // One line as the manager parses it, such as "move 0x400001 500 300". The position is that of
  // the client on the root window, not of its frame.
  std::string command = "move " + hex(client) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  if (write(commands_, command.data(), command.size()) < 0) ADD_FAILURE() << "the window manager went away";
}

void WindowManager::close(unsigned long client) {
  EXPECT_EQ(run(std::string(XR_BIN_DIR "/x11_probe close ") + hex(client)).status, 0);
}

namespace {

struct WmProgram {
  const char* name;     // as wmctrl -m names it
  const char* program;  // to find out whether it is installed
  const char* command;  // run with HOME and the settings folders at $XR_WM_HOME
};

const WmProgram& program_of(Wm wm) {
  // xfwm4 keeps its settings behind a message bus: one of its own, torn down with it; its
  // accessibility bridge is not wanted there. Its settings service is started (by asking
  // it once) before xfwm4: settings that arrive after xfwm4 has drawn its first frames
  // make it load its theme again, and on a busy machine it then at times ends with an
  // X error of its own.
  static const WmProgram programs[] = {
      {"Openbox", "openbox", "exec openbox --sm-disable"},
      {"Fluxbox", "fluxbox", "exec fluxbox"},
      {"IceWM", "icewm", "exec icewm"},
      {"Xfwm4", "xfwm4",
       "NO_AT_BRIDGE=1 GTK_A11Y=none exec dbus-run-session -- sh -c 'xfconf-query -c xfwm4 -l >/dev/null 2>&1; "
       "exec xfwm4 --compositor=off --sm-client-disable'"},
  };
  return programs[static_cast<int>(wm)];
}

// A window of another client is managed: the manager is ready, not just named on the root.
bool manages_a_window() {
  static int serial = 0;
  std::string title = "wm-ready-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  int probe = spawn({"/bin/sh", "-c", "exec xlogo -geometry 10x10+0+0 -title " + title + " 2>/dev/null"}, nullptr,
                    nullptr);
  bool managed =
      pump_until([&] { return run("wmctrl -l 2>/dev/null | grep -q ' " + title + "$'").status == 0; }, 500);
  stop(probe);
  return managed;
}

void stop_group(int pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  stop(pid);
  kill(-pid, SIGKILL);  // what the bus started
}

}  // namespace

const char* wm_name(Wm wm) { return program_of(wm).name; }

DesktopManager::DesktopManager(Wm wm) : wm_(wm) {
  const WmProgram& p = program_of(wm);
  if (run(std::string("command -v ") + p.program).status != 0) return;
  // Settings folders of its own, so that a user's settings never reach the tests.
  char folder[] = "/tmp/xr-wm-XXXXXX";
  if (!mkdtemp(folder)) return;
  home_ = folder;
  // Its notes about menus and themes a desktop would have go nowhere.
  std::string env = "HOME='" + home_ + "' XDG_CONFIG_HOME='" + home_ + "/.config' XDG_CONFIG_DIRS=/etc/xdg ";
  pid_ = spawn({"setsid", "/bin/sh", "-c", "export " + env + "; " + p.command + " >/dev/null 2>&1"}, nullptr, nullptr);
  // It names itself on the root window before it manages windows; a window mapped in
  // between stays unmapped. Ready is when a window of another client is managed.
  std::string named = std::string("wmctrl -m 2>/dev/null | grep -q 'Name: ") + p.name + "'";
  bool ready = pump_until([&] { return run(named).status == 0; }, 10000) && pump_until(manages_a_window, 15000);
  if (!ready) {
    stop_group(pid_);
    pid_ = -1;
  }
}

DesktopManager::~DesktopManager() {
  stop_group(pid_);
  // The manager's check window goes with it; tests after this one see a bare server.
  pump_until([] { return run("wmctrl -m >/dev/null 2>&1").status != 0; }, 5000);
  if (!home_.empty()) run("rm -rf '" + home_ + "'");
}

// ---------------------------------------------------------------- fixture

void X11Test::SetUp() {
  WindowTest::SetUp();
  ASSERT_EQ(platform::display().name(), "x11") << "run these tests through run_under_xvfb.sh";
}

HWND X11Test::window(const char* title, int x, int y, int w, int h, DWORD style, HWND owner, DWORD ex_style) {
  HWND hwnd = CreateWindowExA(ex_style, "Recorder", title, style, x, y, w, h, owner, nullptr, instance(), nullptr);
  // Lets the creation reach the server but does not wait for the window to show; tests that need
  // that poll window_info for viewable.
  pump_for(10);
  return hwnd;
}

}  // namespace xrtest::x11
