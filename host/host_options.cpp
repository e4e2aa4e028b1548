// Parsing xr-host's command line and the text --help prints.
#include "host_options.h"

#include "mail_options.h"

#include <set>

namespace xrhost {
namespace {

// Identifies an option independently of its spelling: parse_options keeps these values in a set to
// notice repeats, and apply switches on them.
enum class Name { base, composer, headless, keys, screenshot, help, version };

// One row of the option table. The flag includes its leading dashes, because it is compared with
// the argument text as typed.
struct OptionRule {
  std::string_view flag;
  Name name;
  // Decides how parse_options reads on: true accepts "--flag=value" or takes the following
  // argument, false rejects any "=".
  bool takes_value;
};

// A new option needs a Name, a row here and a case in apply; the text in usage_text is separate
// and has to be changed by hand.
constexpr OptionRule option_rules[] = {
    {"--base", Name::base, true},         {"--composer", Name::composer, true},
    {"--headless", Name::headless, false}, {"--keys", Name::keys, true},
    {"--screenshot", Name::screenshot, true}, {"--help", Name::help, false},
    {"--version", Name::version, false},
};

// Matches the whole flag, so an abbreviation such as "--head" finds nothing. The result points
// into the constant table and stays valid; nullptr means unknown.
const OptionRule* find_option(std::string_view flag) {
  for (const OptionRule& option : option_rules)
    if (option.flag == flag) return &option;
  return nullptr;
}

// Holds the two texts that become script steps until all arguments are read, so that the
// screenshot step comes after the key script whichever option was given first.
struct Collected {
  std::string keys;
  std::string screenshot;
};

bool apply(const OptionRule& option, std::string_view value, Options* options, Collected* collected,
           std::string* error) {
  // Catches "--base=" as well as an empty following argument; a missing argument is already
  // refused in parse_options.
  if (option.takes_value && value.empty()) {
    *error = std::string(option.flag) + " needs a value";
    return false;
  }
  // There is no default case: a Name without a case here would be accepted and have no effect.
  switch (option.name) {
    case Name::base: options->base = value; break;
    case Name::composer: options->composer = value; break;
    case Name::headless: options->headless = true; break;
    case Name::keys: collected->keys = value; break;
    case Name::screenshot: collected->screenshot = value; break;
    case Name::help: options->help = true; break;
    case Name::version: options->version = true; break;
  }
  return true;
}

}  // namespace

// Works on a local Options and assigns it to the caller's only at the end, so a failure leaves
// *options untouched and puts the reason in *error.
bool parse_options(const std::vector<std::string_view>& args, Options* options, std::string* error) {
  Options parsed;
  Collected collected;
  std::set<Name> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Splits at the first "=", so "--keys=a=b" gives the flag "--keys" and the value "a=b".
    // Without "=", equals is npos and substr returns the whole argument.
    size_t equals = arg.find('=');
    std::string_view flag = arg.substr(0, equals);
    const OptionRule* option = arg.starts_with("--") ? find_option(flag) : nullptr;
    if (!option) {
      *error = arg.starts_with("-") ? "unknown option " + std::string(flag) : "unexpected argument " + std::string(arg);
      return false;
    }
    // insert reports false for a Name already present, so a repeat is refused even when both
    // values agree.
    if (!seen.insert(option->name).second) {
      *error = std::string(option->flag) + " given twice";
      return false;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!option->takes_value) {
        *error = std::string(option->flag) + " takes no value";
        return false;
      }
      value = arg.substr(equals + 1);
    } else if (option->takes_value) {
      if (i + 1 == args.size()) {
        *error = std::string(option->flag) + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like and steps over it: "--base --headless"
      // names a folder "--headless" and does not switch headless on.
      value = args[++i];
    }
    if (!apply(*option, value, &parsed, &collected, error)) return false;
  }
  std::string script_error;
  // Also runs with an empty text when --keys was not given, so parse_script has to accept one.
  if (!parse_script(collected.keys, &parsed.script, &script_error)) {
    *error = "--keys: " + script_error;
    return false;
  }
  // Empty means the option was absent, since apply refuses empty values.
  if (!collected.screenshot.empty()) {
    Step shot;
    shot.kind = Step::Kind::shot;
    shot.file = collected.screenshot;
    shot.screenshot = true;
    parsed.script.push_back(shot);
  }
  *options = std::move(parsed);
  return true;
}

// The raw string is printed as it stands, including its line breaks and indentation.
std::string usage_text() {
  return std::string(R"(usage: xr-host [--base DIR] [--composer LIB] [--headless] [--keys SCRIPT]
               [--screenshot FILE] [--help] [--version]

Opens the Depeschenhaus message centre (libxr.so, beside xr-host or in its library
folder) as its host program would, and closes when the message centre is closed.

  --base DIR         the host directory: xr.ini (the message centre's settings),
                     mail.ini ([POP] m= names the mail root, default "mail") and
                     texts.ini ([N] A, B, C: dialog texts; without it, the demo
                     store's German texts); missing files give the defaults.
                     Without --base: a working copy of the demo store in
                     $XDG_DATA_HOME/depeschenhaus/ (~/.local/share/depeschenhaus/),
                     made on first use and kept from then on.
  --composer LIB     the composer library the message centre calls for new
                     messages (F4), forwards (F2) and replies (F9); without it
                     the project's own, libeditor.so; "none" for none, so that
                     these keys do nothing
  --headless         no window on the screen: the headless display. After the
                     script the session ends (a composer still open keeps a
                     changed message in Ausgang) and the message centre is
                     closed as by its close box.
  --keys SCRIPT      input played whenever the message centre waits, one token
                     at a time (also into dialogs and message boxes)
  --screenshot FILE  a PNG of the message centre after the script
  --help             this text
  --version          the version

Key script: tokens separated by blanks.
  F1..F12 Up Down Left Right PageUp PageDown Home End Tab Enter Escape
  Delete Insert Space Add Subtract Multiply Divide (the last four: keypad)
                     a key
  a..z A..Z 0..9     a character as typed ("A" types Shift+a)
  Shift+ Ctrl+ Alt+  modifiers before a key or character, any order and
                     combination: Ctrl+Alt+Up, Alt+x, Alt+X
  click:X,Y          a left click at X,Y in the message centre's client area
  dblclick:X,Y       a double click there
  drag:X1,Y1,X2,Y2   press at X1,Y1, move, release at X2,Y2
  wheel:X,Y,N        turn the wheel N notches with the pointer at X,Y: negative
                     toward you (scrolls down), positive away (up); N from
                     -273 to 273, not 0
  shot:FILE          a PNG of the message centre as it is at that moment
  wait               let one idle moment pass

Exit status: 0 when the message centre was closed; 1 for a usage error or a host
directory that cannot be used; 2 when libxr.so cannot be loaded or lacks GV or
CreateXR, or when no display can be shown (use --headless); 3 when libxr.so
refuses interface version 6; 4 when, with the headless display, the message
centre does not close after the script; 5 when a picture of --screenshot or
shot: could not be written.
Commands the message centre sends to the host (Alt+Shift+X) print
"host: command N" on standard output.
)") + mail_usage_text();
}

// XR_VERSION has to be a string literal, as it is joined with its neighbours at compile time.
std::string version_text() { return "xr-host (Depeschenhaus) " XR_VERSION "\n"; }

}  // namespace xrhost
