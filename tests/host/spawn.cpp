// Starting a program with fork and exec, waiting for it with a time limit, and reading
// what it wrote.
#include "spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "support/fixtures.h"

// Starts a program in a child process and collects its exit status, signal and output. Arguments
// and environment are laid out in the parent, the child sends its standard streams to files and
// replaces itself with the program, and the parent polls until it ends or the time is up, then
// reads the files back.
extern char** environ;

namespace xrtest {
namespace {

std::vector<std::string> changed_environment(const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Splitting at the first '=' keeps later ones in the value: "A=b=c" becomes A with "b=c". When
    // a name is changed twice, the last change holds.
    size_t equals = entry.find('=');
    if (equals != std::string::npos) env[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) env[name] = *value;
    else env.erase(name);
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// The pointers lead into the strings themselves, so texts must outlive them and stay unchanged;
// execve needs the null at the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void exec_child(const std::string& out, const std::string& err, const std::string& cwd,
                             const std::string& input, char** argv, char** envp) {
  int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
  if (o < 0 || e < 0 || in < 0) ::_exit(127);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  // Changing folder only after the opens lets relative output and input paths count from the
  // parent's folder, whereas a relative program path counts from cwd.
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
                      const std::string& scratch, int timeout_seconds, const std::string& cwd,
                      const std::string& input) {
  std::vector<std::string> argv_texts{program};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  // Built before the fork because the child should not allocate memory.
  std::vector<std::string> env_texts = changed_environment(env);
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);
  // The names are appended directly, so scratch must end in a slash.
  std::string out = scratch + "run.out", err = scratch + "run.err";

  RunResult result;
  pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) exec_child(out, err, cwd, input, argv.data(), envp.data());

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    // SIGKILL cannot be caught, so the blocking wait after it collects the child; a run killed
    // here has status -1 and signal SIGKILL.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = read_file(out);
  result.err = read_file(err);
  return result;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps past the line end, so "a\n" gives one line and "a\n\nb" gives three, the middle one
    // empty.
    start = end + 1;
  }
  return lines;
}

}  // namespace xrtest
