// The hand-over to the system's mail command: a sendmail-compatible program started
// without a shell, the message on its standard input with LF line ends, its standard
// error kept for the reason of a failure. Both go through files in the outbox, the
// user's own folder, so a command that reads nothing or writes much never blocks us.
#include "editor/editor.h"
#include "mailstore/temp_file.h"

namespace editor {
namespace {

// The message as a mail command takes it: LF line ends, and without the store's own
// "Status" line, which is no business of the recipient's.
std::string ForCommand(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  bool header = true;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find("\r\n", start);
    size_t next = end == std::string_view::npos ? message.size() : end + 2;
    if (end == std::string_view::npos) end = message.size();
    std::string_view line = message.substr(start, end - start);
    if (line.empty()) header = false;
    if (!(header && line.substr(0, 7) == "Status:")) {
      out.append(line);
      out += '\n';
    }
    start = next;
  }
  return out;
}

struct TempFile {
  CHAR path[TempPathSize] = {};
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~TempFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (path[0]) DeleteFileA(path);
  }
  void close() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
};

bool WriteInput(TempFile& input, const std::string& folder, const std::string& bytes) {
  input.handle = CreateTempFile(folder.c_str(), nullptr, input.path);
  if (input.handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool whole = WriteFile(input.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
  input.close();
  if (!whole) return false;
  input.handle = CreateFileA(input.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  return input.handle != INVALID_HANDLE_VALUE;
}

// The first line of what the command wrote, at most 300 characters.
std::string FirstLine(const TempFile& errors) {
  HANDLE file = CreateFileA(errors.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char buffer[1024];
  DWORD got = 0;
  std::string text;
  if (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) text.assign(buffer, got);
  CloseHandle(file);
  size_t start = text.find_first_not_of("\r\n");
  if (start == std::string::npos) return {};
  size_t end = text.find_first_of("\r\n", start);
  text = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return text.substr(0, 300);
}

std::string StartFailure(DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND) return "der Befehl wurde nicht gefunden";
  if (error == ERROR_ACCESS_DENIED) return "der Befehl darf nicht gestartet werden";
  return "der Befehl konnte nicht gestartet werden (Fehler " + std::to_string(error) + ")";
}

}  // namespace

HandOver HandToCommand(const std::string& command, std::string_view message, const std::string& folder,
                       DWORD patience) {
  HandOver result;
  TempFile input, errors;
  if (!WriteInput(input, folder, ForCommand(message)) ||
      (errors.handle = CreateTempFile(folder.c_str(), nullptr, errors.path)) == INVALID_HANDLE_VALUE) {
    result.reason = "die Nachricht konnte nicht an den Versandbefehl \xFC" "bergeben werden";
    return result;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.handle;
  startup.hStdError = errors.handle;
  PROCESS_INFORMATION process{};
  std::string line = command;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    result.reason = StartFailure(GetLastError());
    return result;
  }
  result.started = true;
  if (WaitForSingleObject(process.hProcess, patience) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.reason = "der Versandbefehl hat nicht in " + std::to_string(patience / 1000) + " Sekunden geantwortet";
  }
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(process.hProcess);
  errors.close();
  if (result.reason.empty() && result.exitCode != 0) {
    result.reason = FirstLine(errors);
    if (result.reason.empty()) result.reason = "der Versandbefehl endete mit dem Status " + std::to_string(result.exitCode);
  }
  return result;
}

}  // namespace editor
