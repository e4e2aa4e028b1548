// The composer request: what each command writes into section "M".
#include "common/common.h"
#include "composer/composer.h"

namespace {

// A double quote, ">", a blank and a double quote: a reader that removes enclosing
// quotes gets "> ".
constexpr char QuotePrefix[] = "\"> \"";

// The longest subjects a request names, with their prefixes.
constexpr size_t ForwardSubjectLimit = 105;  // "Fwd: " and the subject
constexpr size_t ReplySubjectLimit = 104;    // "Re: " and the subject

Str255 Prefixed(const char* prefix, const char* subject, size_t limit) {
  Str255 s(prefix);
  s.append(subject);
  return s.substr(0, limit);
}

}  // namespace

bool WriteComposerRequest(const SessionRecord* session, ComposerRequest kind, const MessageItem* message) {
  if (kind != ComposerRequest::NewMessage && !message) return false;
  const Str255& file = session->host->settingsFile;
  bool reply = kind == ComposerRequest::ReplyToSender;
  Str255 empty;
  Str255 subject;
  if (kind == ComposerRequest::Forward) subject = Prefixed("Fwd: ", message->subject, ForwardSubjectLimit);
  if (reply) subject = Prefixed("Re: ", message->subject, ReplySubjectLimit);
  WriteSettingText(file, M_ADDRESS, reply ? CStringToText(message->replyTo) : empty);
  WriteSettingText(file, M_NEWS_GROUP, empty);
  WriteSettingText(file, M_SUBJECT, subject);
  // The path is written whole: a listed message's path may be 263 characters long.
  WriteSettingCText(file, M_FILE, kind != ComposerRequest::NewMessage ? message->path : "");
  WriteSettingText(file, M_QUOTE_PREFIX, reply ? Str255(QuotePrefix) : empty);
  if (kind != ComposerRequest::NewMessage) WriteSettingNumber(file, M_NUMBER, 0);
  return true;
}
