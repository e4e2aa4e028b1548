// MailRoot: key "m" of section "POP" of the host's mail settings, default "mail".
#include "mailstore/mail_root.h"

#include "common/common.h"

Str255 MailRoot(const HostRecord* host) {
  Str255 value = ReadSettingText(host->mailSettingsFile, POP_MAIL_ROOT);
  return ResolvePath(host->baseDirectory, value, TRUE);
}
