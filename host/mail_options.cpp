// Parsing the mail commands' arguments and choosing the command.
#include "mail_options.h"

#include <set>

#include "mail_target.h"

namespace xrhost {
namespace {

// Turns the arguments of the mail commands into a MailCommand and runs it. parse_mail_command
// matches each argument against flag_rules, gathers the values and notes the flags it has seen;
// check_combination then judges from those flags which go together. run_mail_command reports a
// parsing error as MailUsage, or hands the finished command to run_delivery or run_import
// according to its kind.
enum class Flag { base, deliver, import, into, raw };

// One row of flag_rules. A flag that takes a value may be given as "--base=DIR" or as "--base
// DIR".
struct FlagRule {
  std::string_view text;
  Flag flag;
  bool takes_value = true;
};

constexpr FlagRule flag_rules[] = {{"--base", Flag::base},
                                   {"--deliver", Flag::deliver},
                                   {"--import", Flag::import},
                                   {"--into", Flag::into},
                                   {"--raw", Flag::raw, false}};

// The pointer leads into the constant table and so stays valid; it is null for an unknown flag.
const FlagRule* find_flag(std::string_view text) {
  for (const FlagRule& rule : flag_rules)
    if (rule.text == text) return &rule;
  return nullptr;
}

// "--base=DIR" gives "--base"; without "=" the find gives npos and the whole argument is returned.
std::string_view flag_of(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// The order of the tests matters: each relies on what those before it have ruled out.
bool check_combination(const MailCommand& command, const std::set<Flag>& seen, std::string* error) {
  bool deliver = seen.count(Flag::deliver), import = seen.count(Flag::import), into = seen.count(Flag::into);
  // Where is_mail_command has said yes and these three are absent, --raw is the flag that remains.
  if (!deliver && !import && !into) {
    *error = "--raw goes with --deliver or --import";
    return false;
  }
  if (deliver && (import || into)) {
    *error = "--deliver does not go with --import or --into";
    return false;
  }
  // With --deliver dealt with above, the two must be given together; the one that is present picks
  // the message.
  if (import != into) {
    *error = import ? "--import needs --into FOLDER" : "--into goes with --import SOURCE";
    return false;
  }
  // The name came from --deliver or from --into, never from both, so the deliver flag is enough to
  // tell which option to blame.
  if (!is_folder_name(command.folder)) {
    *error = (deliver ? "--deliver: " : "--into: ") + command.folder +
             " is no folder name (one name, not beginning with \".\", without \"/\" or \"\\\")";
    return false;
  }
  return true;
}

}  // namespace

bool is_mail_command(const std::vector<std::string_view>& args) {
  for (std::string_view arg : args) {
    std::string_view flag = flag_of(arg);
    // --base is left out, since the message centre's own runs take it too and it says nothing
    // about mail.
    if (flag == "--deliver" || flag == "--import" || flag == "--into" || flag == "--raw") return true;
  }
  return false;
}

bool parse_mail_command(const std::vector<std::string_view>& args, MailCommand* command, std::string* error) {
  // Filled apart from the caller's command, which is changed only once everything has passed.
  MailCommand parsed;
  std::set<Flag> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    const FlagRule* rule = arg.starts_with("--") ? find_flag(flag_of(arg)) : nullptr;
    if (!rule) {
      *error = arg.starts_with("-") ? std::string(flag_of(arg)) + " does not go with --deliver or --import"
                                    : "unexpected argument " + std::string(arg);
      return false;
    }
    // insert reports false in second when the flag is already in the set, whichever way its value
    // was written.
    if (!seen.insert(rule->flag).second) {
      *error = std::string(rule->text) + " given twice";
      return false;
    }
    if (!rule->takes_value) {
      // "--raw=1" finds its rule through flag_of, but differs from the bare text and is refused
      // here.
      if (arg != rule->text) {
        *error = std::string(rule->text) + " takes no value";
        return false;
      }
      parsed.form = MessageForm::as_it_came;
      continue;
    }
    std::string_view value;
    // Only the first "=" separates, so "--base=a=b" gives the value "a=b".
    if (size_t equals = arg.find('='); equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Steps over the value as well, so that the loop does not read it as an option of its own.
      value = args[++i];
    }
    // Catches both "--base=" and an option that is the last argument with nothing after it.
    if (value.empty()) {
      *error = std::string(rule->text) + " needs a value";
      return false;
    }
    switch (rule->flag) {
      case Flag::base: parsed.base = value; break;
      case Flag::deliver:
        parsed.kind = MailCommand::Kind::deliver;
        parsed.folder = value;
        break;
      case Flag::import:
        parsed.kind = MailCommand::Kind::import;
        parsed.source = value;
        break;
      // Shares the field with --deliver; check_combination refuses the two together, so in an
      // accepted command neither has overwritten the other.
      case Flag::into: parsed.folder = value; break;
      // Dealt with before the switch, as it takes no value.
      case Flag::raw: break;
    }
  }
  if (!check_combination(parsed, seen, error)) return false;
  *command = std::move(parsed);
  return true;
}

// The exit statuses in this text describe what run_delivery and run_import return, so the two have
// to be changed together.
std::string mail_usage_text() {
  return R"(
Mail coming in:
usage: xr-host [--base DIR] [--raw] --deliver FOLDER < MESSAGE
       xr-host [--base DIR] [--raw] --import SOURCE --into FOLDER

  --deliver FOLDER   stores the message on standard input as the next message
                     of FOLDER in the mail root (the folder is made, for the
                     owner alone, when it is missing): fetchmail's mda,
                     procmail's pipe action, getmail's external MDA, a mail
                     server's mailbox command. Line ends become CR LF, an mbox
                     "From " line becomes X-Envelope-From:. Text parts and the
                     header fields shown are turned into Windows-1252, the
                     store's character set (quoted-printable and base64
                     decoded, encoded words too), wherever that loses nothing;
                     attachments and whatever Windows-1252 cannot hold stay as
                     they came.
  --import SOURCE    stores every message of SOURCE as --deliver stores it, in
                     its order: an mbox file, a Maildir (S flag: read) or an MH
                     folder (unseen: unread, the rest read). SOURCE is only read.
  --into FOLDER      the folder --import stores into
  --raw              with --deliver or --import: stores the messages as they
                     came; only the line ends become CR LF, the "From " line
                     X-Envelope-From: (and an import still marks read messages)

Exit status of --deliver and --import: 0 when every message is stored; 64 for a
usage error; 65 for an input without a message or a source of no known kind; 66
when the source, or a message of it (skipped), cannot be read; 73 when the host
directory, the mail root or the folder cannot be used; 75 for what may pass (a
full disk, the folder locked by another program, an I/O error), so mail
programs keep the message and try again; 77 when the folder may not be written.
)";
}

int run_mail_command(const std::vector<std::string_view>& args) {
  MailCommand command;
  std::string error;
  if (!parse_mail_command(args, &command, &error)) return report_mail(MailUsage, error + " (see xr-host --help)");
  // The kind is deliver by default, but a command that parsed has either --deliver or --import and
  // so has set it.
  return command.kind == MailCommand::Kind::deliver ? run_delivery(command) : run_import(command);
}

}  // namespace xrhost
