// The mail folder that --deliver and --import store into: found under the mail root of
// the host directory as the message centre finds it, made (0700) when it is missing, and
// the exit status and one-line reason for each way this or a store can fail.
#pragma once

#include <string>

#include "mail_status.h"
#include "mailstore/mailstore.h"

namespace xrhost {

struct MailFolder {
  std::string name;  // as given: one folder name
  std::string path;  // the mail root, the name and a closing "/"
};

// Prints "xr-host: " and the text as one line on standard error; returns the status.
int report_mail(int status, const std::string& text);

// A name the message centre lists as a mail folder and that names no other place: not
// empty, not beginning with ".", without a separator ("/" or "\") or a control character.
bool is_folder_name(const std::string& name);

// Finds the folder `name` in the host directory `base` (--base; the working copy when
// empty) and makes it when it is missing. MailStored, or the status after reporting why
// not: MailCannotCreate when the host directory, the mail root or the folder cannot be
// used or the path is too long, MailNoPermission when the folder may not be made or is
// not the user's to write, MailTemporary for a full disk or an I/O error.
int open_mail_folder(const std::string& base, const std::string& name, MailFolder* folder);

// The status for the outcome of a store that did not get through, with a short reason for
// the line on standard error.
int status_for_outcome(const Outcome& outcome, std::string* reason);

}  // namespace xrhost
