// CreateProcessA, WaitForSingleObject, GetExitCodeProcess and TerminateProcess on
// posix_spawn and waitpid: a child started from a command line without a shell, its
// standard handles from the caller's files, its end waited for with a time limit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "kernel/command_line.h"
#include "kernel/errors.h"
#include "kernel/objects.h"

// Handed to the child when CreateProcessA is given no environment block.
extern char** environ;

using namespace platform::kernel;

namespace {

// Children whose handles were closed while they still ran; reaped once they end.
std::vector<pid_t>& orphans() {
  // Allocated once and never freed, so the list stays valid even while static objects are being
  // destroyed at exit.
  static std::vector<pid_t>* list = new std::vector<pid_t>();
  return *list;
}

void reap_orphans() {
  auto& list = orphans();
  for (size_t i = 0; i < list.size();) {
    // waitpid gives 0 only while the child still runs; its pid or -1 both drop the entry. The last
    // entry fills the gap and `i` stays, so that one is checked too: [7, 8, 9] with 7 ended
    // becomes [9, 8], and 9 comes next.
    if (::waitpid(list[i], nullptr, WNOHANG) != 0) {
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

DWORD exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  // A child killed by a signal gets 128 plus the signal's number, as shells report it: SIGKILL, 9,
  // gives 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

// Reaps the child when it has ended; true once it has.
bool poll_end(ProcessObject& process) {
  // A child can be reaped only once, and its pid may then go to another process, so after the end
  // no call reaches waitpid again.
  if (process.ended) return true;
  int status = 0;
  pid_t got = ::waitpid(process.pid, &status, WNOHANG);
  if (got == 0) return false;
  process.ended = true;
  // A code set by TerminateProcess wins over the 137 its SIGKILL would give. When waitpid fails
  // the child counts as ended with code 0, so a waiter does not loop for good.
  if (!process.terminated) process.exit_code = got == process.pid ? exit_code_of(status) : 0;
  return true;
}

// The descriptor behind a file handle; -1 for anything else.
int descriptor_of(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return -1;
  KernelObjects& objects = kernel_objects();
  // The table's lock is taken here, which is why CreateProcessA sets up the handles before it
  // locks the table itself.
  std::lock_guard guard(objects.lock);
  FileObject* file = find_file(objects, handle);
  return file ? file->fd.get() : -1;
}

// The block of "NAME=value" texts ending in an empty one.
std::vector<std::string> environment_block(const char* block) {
  std::vector<std::string> entries;
  // "A=1", "B=2" and the empty text start at offsets 0, 4 and 8, and the walk stops at 8. Nothing
  // else stops it, so a block must end in an empty text.
  for (const char* at = block; *at; at += entries.back().size() + 1) entries.emplace_back(at);
  return entries;
}

// The pointers lead into `texts`, which must outlive them and not change meanwhile. The closing
// null is how argv and envp mark their end.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

DWORD error_of_spawn(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_ACCESS_DENIED;
  }
}

// The child's standard descriptors: each given handle, else the null device; then every
// other descriptor closed, and the signals the child starts with reset.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;

  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  // A copy would destroy the same actions and attributes twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  void standard_handles(const STARTUPINFOA* startup, bool pass) {
    HANDLE given[3] = {nullptr, nullptr, nullptr};
    // The caller's handles count only when inheritance is on and the flag is set; otherwise all
    // three stay null and end up on the null device.
    if (pass && startup && (startup->dwFlags & STARTF_USESTDHANDLES)) {
      given[0] = startup->hStdInput;
      given[1] = startup->hStdOutput;
      given[2] = startup->hStdError;
    }
    for (int target = 0; target < 3; ++target) {
      int fd = descriptor_of(given[target]);
      if (fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, fd, target);
      else
        posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // Actions run in the order they were added, so this one must follow the dup2 calls: a file at
    // 7 meant for output is first copied to 1, then 7 is closed.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  }

  void directory(const char* folder) {
    if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
  }

  void signals() {
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags the mask and the default set above are ignored, and the child would keep
    // the signals this process blocks or ignores.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
};

}  // namespace

namespace platform::kernel {

void release_process(ProcessObject& process) {
  // A child that still runs is not killed; its pid moves to the orphans, and a later
  // CreateProcessA reaps it.
  if (!poll_end(process)) orphans().push_back(process.pid);
}

}  // namespace platform::kernel

extern "C" BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine, SECURITY_ATTRIBUTES*,
                                      SECURITY_ATTRIBUTES*, BOOL inheritHandles, DWORD, LPVOID environment,
                                      LPCSTR currentDirectory, LPSTARTUPINFOA startup,
                                      LPPROCESS_INFORMATION information) {
  reap_orphans();
  if (!information || (!applicationName && !commandLine)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<std::string> words = split_command_line(commandLine ? commandLine : "");
  // Without a command line the application name also serves as the child's argv[0].
  if (applicationName && words.empty()) words.emplace_back(applicationName);
  if (words.empty() || words[0].empty()) return fail(ERROR_FILE_NOT_FOUND, FALSE);
  std::string program = applicationName ? applicationName : words[0];
  std::vector<char*> argv = pointers_to(words);
  std::vector<std::string> own_environment;
  if (environment) own_environment = environment_block(static_cast<const char*>(environment));
  std::vector<char*> envp = pointers_to(own_environment);

  SpawnSetup setup;
  setup.standard_handles(startup, inheritHandles != FALSE);
  setup.directory(currentDirectory);
  setup.signals();
  pid_t pid = 0;
  char** env = environment ? envp.data() : environ;
  // Only a bare name from the command line is looked for along PATH: "tool -x" is, "./tool -x" and
  // any applicationName are taken as paths.
  bool search = !applicationName && program.find('/') == std::string::npos;
  int err = search ? ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), env)
                   : ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), env);
  // posix_spawn returns its error number instead of setting errno.
  if (err != 0) return fail(error_of_spawn(err), FALSE);

  ProcessObject process;
  process.pid = pid;
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  HANDLE handle = add_object(objects, KernelObject{std::move(process)});
  if (handle == INVALID_HANDLE_VALUE) {
    // The child already runs but has no handle, so it is left to the orphans to be reaped.
    orphans().push_back(pid);
    return fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
  }
  *information = PROCESS_INFORMATION{handle, nullptr, static_cast<DWORD>(pid), 0};
  return TRUE;
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  timespec start {};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  // The pause doubles from 200 microseconds up to 25600, the first value not below 20000, and
  // stays there.
  for (long pause_us = 200;; pause_us = pause_us < 20000 ? pause_us * 2 : pause_us) {
    {
      // The lock is held for one check only, so other threads can use their handles during the
      // sleep. The handle is looked up anew each round because it may have been closed meanwhile.
      KernelObjects& objects = kernel_objects();
      std::lock_guard guard(objects.lock);
      ProcessObject* process = find_process(objects, object);
      if (!process) return fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
      if (poll_end(*process)) return WAIT_OBJECT_0;
    }
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative and still adds up: from 1.9 s to 3.1 s is 2000 - 800 =
    // 1200 ms.
    long long waited = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000LL;
    // Tested after the poll, so a limit of 0 checks the child once and returns without sleeping.
    if (milliseconds != INFINITE && waited >= milliseconds) return WAIT_TIMEOUT;
    ::usleep(static_cast<useconds_t>(pause_us));
  }
}

// The call may itself reap the child; the code then stays in the object for later calls.
extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  ProcessObject* process = find_process(objects, handle);
  if (!process || !exitCode) return fail(ERROR_INVALID_HANDLE, FALSE);
  *exitCode = poll_end(*process) ? process->exit_code : STILL_ACTIVE;
  return TRUE;
}

extern "C" BOOL WINAPI TerminateProcess(HANDLE handle, UINT exitCode) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  ProcessObject* process = find_process(objects, handle);
  if (!process) return fail(ERROR_INVALID_HANDLE, FALSE);
  // This must come before the kill: an ended child's pid, once reaped, may belong to another
  // process, while an unreaped one keeps its pid taken.
  if (poll_end(*process)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (::kill(process->pid, SIGKILL) != 0) return fail(error_from_errno(errno), FALSE);
  // Set under the same lock as the kill, so a waiter cannot reap the child in between and store
  // the signal's code. Until the child is reaped, GetExitCodeProcess still reports STILL_ACTIVE.
  process->terminated = true;
  process->exit_code = exitCode;
  return TRUE;
}
