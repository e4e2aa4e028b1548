// The exit statuses of xr-host's mail commands, --deliver and --import: those of the
// system's exit codes that mail programs (fetchmail, procmail, mail servers) act on. A
// temporary failure keeps the message with the program that hands it over, to try again.
#pragma once

namespace xrhost {

enum MailStatus : int {
  MailStored = 0,          // every message is on the disk for good
  MailUsage = 64,          // EX_USAGE: the command line is wrong
  MailDataError = 65,      // EX_DATAERR: no message in the input, a source of no known kind
  MailNoInput = 66,        // EX_NOINPUT: the source, or a message of it, cannot be read
  MailCannotCreate = 73,   // EX_CANTCREAT: no folder can be made or used where it should be
  MailTemporary = 75,      // EX_TEMPFAIL: may pass (disk full, lock not had in time, I/O error)
  MailNoPermission = 77,   // EX_NOPERM: the folder or the store may not be written
};

}  // namespace xrhost
