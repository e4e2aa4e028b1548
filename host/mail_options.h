// The command lines of xr-host's mail commands: --deliver FOLDER and --import SOURCE
// --into FOLDER, each with --base DIR as the message centre's runs take it and with
// --raw, which stores the messages as they came.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail_in.h"

namespace xrhost {

struct MailCommand {
  enum class Kind { deliver, import };
  Kind kind = Kind::deliver;
  std::string base;    // --base: the host directory; empty for the working copy
  std::string folder;  // --deliver FOLDER, --into FOLDER
  std::string source;  // --import SOURCE
  MessageForm form = MessageForm::converted;  // --raw: as_it_came
};

// True when the arguments ask for a mail command rather than for the message centre.
bool is_mail_command(const std::vector<std::string_view>& args);

// Reads a mail command's arguments. False, with a one-line reason, for a usage error: an
// option the command does not take, a missing value (or a value for --raw), an option
// given twice, --deliver with --import, --import without --into or --into without
// --import, --raw without either, a folder that is no folder name.
bool parse_mail_command(const std::vector<std::string_view>& args, MailCommand* command, std::string* error);

// The mail commands' part of --help.
std::string mail_usage_text();

// Runs the command the arguments name; its exit status (mail_status.h). Usage errors
// are reported in one line and give MailUsage.
int run_mail_command(const std::vector<std::string_view>& args);

// The commands themselves, once their arguments are read.
int run_delivery(const MailCommand& command);
int run_import(const MailCommand& command);

}  // namespace xrhost
