// MailRoot: key "m" of section "POP" of the host's mail settings, default "mail"; the
// folders' paths under it.
#include "mailstore/mail_root.h"

#include "common/common.h"
#include "mailstore/path_text.h"

Str255 MailRoot(const HostRecord* host) {
  Str255 value = ReadSettingText(host->mailSettingsFile, POP_MAIL_ROOT);
  return ResolvePath(host->baseDirectory, value, TRUE);
}

BOOL SetMailFolderPath(CHAR* field, size_t size, const HostRecord* host, std::string_view name) {
  const CHAR separator[] = {PathSeparator(), '\0'};
  return SetPathText(field, size, MailRoot(host).view()) && AppendPathText(field, size, name) &&
         AppendPathText(field, size, separator);
}
