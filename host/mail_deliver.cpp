// xr-host --deliver FOLDER: one message from standard input stored as the folder's next
// message, for fetchmail's mda, procmail's pipe action, getmail's external MDA and a mail
// server's mailbox command. It exits 0 only once the message is on the disk for good.
#include <unistd.h>

#include <new>

#include "mail_files.h"
#include "mail_in.h"
#include "mail_options.h"
#include "mail_target.h"
#include "mailstore/mailstore.h"

namespace xrhost {
namespace {

// A mail server runs deliveries side by side; each waits its turn for the folder's lock
// this long before it asks to be tried again later.
constexpr DWORD DeliveryPatience = 10000;

int deliver(const MailCommand& command) {
  std::string raw, reason;
  if (!read_all(STDIN_FILENO, &raw, &reason)) return report_mail(MailTemporary, "cannot read the message: " + reason);
  if (!holds_message(raw)) return report_mail(MailDataError, "no message on standard input");
  MailFolder folder;
  if (int status = open_mail_folder(command.base, command.folder, &folder)) return status;
  std::string message = store_form(std::move(raw), command.form);
  NewMessageFile stored;
  Outcome outcome = StoreNewMessage(folder.path.c_str(), message, DeliveryPatience, stored);
  if (outcome.kind == OutcomeDone) return MailStored;
  int status = status_for_outcome(outcome, &reason);
  return report_mail(status, "cannot deliver into " + folder.name + ": " + reason);
}

}  // namespace

int run_delivery(const MailCommand& command) {
  try {
    return deliver(command);
  } catch (const std::bad_alloc&) {
    return report_mail(MailTemporary, "out of memory");
  }
}

}  // namespace xrhost
