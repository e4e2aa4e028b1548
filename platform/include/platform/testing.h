// The layer's testing API, for tests and xr-host only: injected input through the same
// hardware input queue real input uses, running loops until idle, a hook for loops that
// wait, screenshots and pixels, fault injection for file writes, the other steps of file
// calls (a crash, another program, a failure at any of them) and memory, and the display
// choice.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform::testing {

// ---- input
enum Modifier : unsigned { none = 0, shift = 1, ctrl = 2, alt = 4 };

void key_down(UINT vk);
void key_up(UINT vk);
// Presses the modifiers, presses and releases the key, releases the modifiers. The
// character a key types follows a US layout with the current Shift and Caps Lock state.
void press(UINT vk, unsigned modifiers = none);
// Types one Windows-1252 character: the key that types it with Shift as needed, or, for
// characters no US key types (umlauts), a key event that carries the character.
void type_char(BYTE ch, unsigned modifiers = none);
void set_caps_lock(bool on);

// Mouse input at a point in the client coordinates of `hwnd`.
void mouse_move(HWND hwnd, POINT client);
void mouse_down(HWND hwnd, POINT client, int button = 0);
void mouse_up(HWND hwnd, POINT client, int button = 0);
void click(HWND hwnd, POINT client, int button = 0);
void double_click(HWND hwnd, POINT client);
void drag(HWND hwnd, POINT from, POINT to);
// Moves the pointer there and turns the wheel by `notches` (WHEEL_DELTA each): positive
// away from the user, negative toward the user.
void wheel(HWND hwnd, POINT client, int notches);
// The same at screen coordinates, for non-client parts (menu bar, scroll bars).
void mouse_move_screen(POINT screen);
void mouse_down_screen(POINT screen, int button = 0);
void mouse_up_screen(POINT screen, int button = 0);
void click_screen(POINT screen, int button = 0);
void wheel_screen(POINT screen, int notches);

// ---- loops
// Retrieves, translates and dispatches messages (with no accelerators) until nothing is
// left: no posted message, no input, no window to paint.
void run_until_idle();
// Runs whenever a message loop (the application's, a dialog's, a message box's, a menu's)
// would wait for input. It usually injects the next input; when it leaves the queue empty
// the headless display reports a deadlock and the process aborts.
using WaitHook = std::function<void()>;
void set_wait_hook(WaitHook hook);
// Runs whenever a window procedure hands a message on to DefWindowProcA, with its window
// and message number; none to stop.
using DefaultHook = std::function<void(HWND, UINT)>;
void set_default_hook(DefaultHook hook);
// The window of the innermost modal loop that is running (dialog, message box, menu), or
// none.
HWND modal_window();
// Destroys every window, empties the queues, unregisters the application's classes and
// releases the capture and focus: a clean window system for the next test.
void reset_window_system();

// ---- pictures
// A PNG of the window as it shows on the desktop, pop-ups over it included.
bool save_png(HWND hwnd, const std::string& path);
// A pixel of the window's surface as COLORREF, in window or client coordinates.
COLORREF window_pixel(HWND hwnd, int x, int y);
COLORREF client_pixel(HWND hwnd, int x, int y);

// ---- clipboard, as another program of the desktop sees it
// The clipboard's text as CF_TEXT gives it (Windows-1252, CR LF); none when it holds no text.
std::optional<std::string> clipboard_text();
// Another program puts text on the clipboard: the layer's data is gone and its owner is
// told (WM_DESTROYCLIPBOARD). False while a window has the clipboard open.
bool set_clipboard_text(std::string_view cp1252);

// ---- file write faults
// The Nth WriteFile from now (1 = the next) fails with ERROR_DISK_FULL and writes nothing.
void fail_write(int nth);
// The Nth WriteFile from now stores only `bytes` bytes and reports that count.
void short_write(int nth, DWORD bytes);
// Every WriteFile fails once `bytes` more bytes have been written (a full disk).
void fail_writes_after(unsigned long long bytes);
// Clears every planned file fault, the steps below included, and the counts.
void clear_write_faults();
// WriteFile calls since the last clear_write_faults().
int write_count();

// ---- file steps
// The kernel calls' steps that change files: every write (a WriteFile, or a write of a
// profile), every flush (FlushFileBuffers, the flush of a folder after a rename or a
// profile write), rename (MoveFileExA, ReplaceFileA, a profile's replacement), link (the
// rename without replacing on a file system that refuses that flag) and deletion.
enum class FileStep { write, flush, rename, link, remove };
// The process ends by SIGKILL at the Nth step from now (1 = the next), counting steps of
// every kind: before the step happens, or, with `halfway_through_write` and a write of
// two bytes or more, once half of that write's bytes are in the file.
void end_process_at_step(int nth, bool halfway_through_write = false);
// `action` runs at the Nth step of `kind` from now, before the step happens, as another
// program would act there; the file calls it makes itself are not counted.
void on_file_step(FileStep kind, int nth, std::function<void()> action);
// The Nth step of `kind` from now fails with `error` and changes nothing.
void fail_file_step(FileStep kind, int nth, DWORD error);
// Steps of every kind since the last clear_write_faults().
int file_step_count();

// ---- memory faults
// Every VirtualAlloc fails with ERROR_NOT_ENOUGH_MEMORY once `allocations` more have
// succeeded (memory runs out); until clear_memory_faults().
void fail_allocations_after(int allocations);
void clear_memory_faults();

// ---- display
// Opens the display the environment asks for (XR_DISPLAY=headless|x11, else x11 when
// DISPLAY is set, else headless) unless one is open already. False, with a one-line
// reason, when that display cannot be shown.
bool open_display(std::string* reason);
// The display in use, "headless" or "x11". When none is open yet it opens the chosen one,
// or the headless one when that cannot be shown.
std::string display_name();

}  // namespace platform::testing
