// The request the message centre wrote into section "M", and the composer's own section
// of the settings file: the sender, the two folders and the mail command.
#include "editor/editor.h"

namespace editor {
namespace {

constexpr DWORD ValueSize = 1024;  // a message path may be longer than a Str255
constexpr char Missing[] = "\x01";  // a default no value can equal: the key is not there
constexpr char DefaultCommand[] = "/usr/sbin/sendmail -t -i";

std::string Value(const std::string& file, const char* section, const char* key, const char* fallback = "") {
  char value[ValueSize] = {};
  GetPrivateProfileStringA(section, key, fallback, value, ValueSize, file.c_str());
  return value;
}

// A folder of the mail root: one name, not a path, not "." or "..", no leading dot.
bool IsFolderName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  return name.find_first_of("/\\:") == std::string::npos;
}

std::string FolderSetting(const std::string& file, const char* key, const char* fallback) {
  std::string name = Value(file, Section, key, fallback);
  return IsFolderName(name) ? name : fallback;
}

}  // namespace

std::string WithOneReplyPrefix(std::string subject) {
  // The centre puts "Re: " or "Fwd: " before the subject as it stands; an answer to an
  // answer would otherwise say "Re: Re: ", one more for every round.
  struct Prefix {
    LPCSTR whole, again;  // "RE: " before a second one, with or without its blank
    size_t length;
  };
  for (const Prefix& p : {Prefix{"RE: ", "RE:", 4}, Prefix{"FWD: ", "FWD:", 5}}) {
    // c_str() ends in a NUL, which no pattern character matches, so a short text stops there.
    while (StartsWithPattern(p.whole, subject.c_str()) && StartsWithPattern(p.again, subject.c_str() + p.length))
      subject.erase(0, p.length);
  }
  return subject;
}

Request ReadRequest(const std::string& settingsFile) {
  Request r;
  r.address = Value(settingsFile, "M", "A");
  r.subject = WithOneReplyPrefix(Value(settingsFile, "M", "S"));
  r.file = Value(settingsFile, "M", "F");
  r.quotePrefix = Value(settingsFile, "M", "R");
  return r;
}

Settings ReadSettings(const std::string& settingsFile) {
  Settings s;
  s.sender = Value(settingsFile, Section, "Von");
  s.outbox = FolderSetting(settingsFile, "Ausgang", "Ausgang");
  s.sent = FolderSetting(settingsFile, "Gesendet", "Gesendet");
  s.command = Value(settingsFile, Section, "Versand", Missing);
  if (s.command == Missing) {
    DWORD attributes = GetFileAttributesA("/usr/sbin/sendmail");
    bool present = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    s.command = present ? DefaultCommand : "";
  }
  return s;
}

void RememberSender(const std::string& settingsFile, const std::string& sender) {
  if (sender != Value(settingsFile, Section, "Von", Missing))
    WritePrivateProfileStringA(Section, "Von", sender.c_str(), settingsFile.c_str());
}

namespace {

// A display name with a mark that has a meaning in an address is put in quotes.
std::string DisplayName(const std::string& name) {
  if (name.find_first_of("()<>[]:;@\\,.\"") == std::string::npos) return name;
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string DefaultSender() {
  char login[256] = {};
  DWORD loginSize = sizeof login;
  if (!GetUserNameA(login, &loginSize)) return {};
  char domain[256] = {};
  XrGetMailName(domain, sizeof domain);
  std::string address = std::string(login) + (domain[0] ? std::string("@") + domain : std::string());
  char name[256] = {};
  ULONG nameSize = sizeof name;
  if (!GetUserNameExA(NameDisplay, name, &nameSize)) return address;
  return DisplayName(name) + " <" + address + ">";
}

}  // namespace editor
