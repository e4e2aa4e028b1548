// The composer library's own routines: the request and the composer's settings, the
// message written from a draft, the original a reply or forward starts from, the outbox,
// the hand-over to the system's mail command, and the composer window.
#pragma once

#include <string>
#include <string_view>

#include "common/common.h"

namespace editor {

// ---- the request and the settings (settings.cpp)

// What the message centre asked for in section "M".
struct Request {
  std::string address;      // "A"
  std::string subject;      // "S"
  std::string file;         // "F": the message answered or forwarded
  std::string quotePrefix;  // "R": set for a reply only
  bool reply() const { return !quotePrefix.empty(); }
  bool forward() const { return quotePrefix.empty() && !file.empty(); }
};

Request ReadRequest(const std::string& settingsFile);
// The subject with a doubled "Re: " or "Fwd: " at its start taken down to one.
std::string WithOneReplyPrefix(std::string subject);

// The composer's own section of the settings file, which the message centre never uses.
inline constexpr char Section[] = "Editor";

struct Settings {
  std::string sender;      // "Von": empty when never set
  std::string outbox;      // "Ausgang": a folder name of the mail root
  std::string sent;        // "Gesendet"
  std::string command;     // "Versand": the sendmail-compatible command line; empty: none
};

// The settings with their defaults: "Ausgang", "Gesendet", and /usr/sbin/sendmail -t -i
// when that program exists and "Versand" is not set (set but empty: no command). A folder
// setting that is no plain folder name gives the default.
Settings ReadSettings(const std::string& settingsFile);
void RememberSender(const std::string& settingsFile, const std::string& sender);

// The sender mail programs take on this system: the account's full name and its login
// name at the mail name ("Erika Muster <erika@host.example>").
std::string DefaultSender();

// ---- the message (message.cpp)

struct Draft {
  std::string from, to, subject;
  std::string text;  // Windows-1252, line ends of any kind
  std::string inReplyTo, references;  // message identifiers with their angle brackets
};

// The header and the text as the store keeps a message: CR LF line ends, Windows-1252
// text, 8bit (quoted-printable when a line is longer than 998 bytes), values beyond ASCII
// as encoded words. `date` is the Date value, `messageId` the Message-ID with its
// brackets.
std::string ComposeMessage(const Draft& draft, std::string_view date, std::string_view messageId);

// RFC 5322 date of the local time now ("Sat, 02 Jan 2027 19:05:04 +0100").
std::string DateNow();
// A new identifier: the time, 64 random bits and the mail name, in angle brackets.
std::string NewMessageId();

// The header value made safe to pass every mail server: an unstructured text (Subject)
// and an address list (From, To); characters beyond ASCII become encoded words.
std::string EncodeUnstructured(std::string_view value, size_t nameLength);
std::string EncodeAddressList(std::string_view value, size_t nameLength);
// The text with CR LF line ends throughout and a closing line end.
std::string WithCrLf(std::string_view text);

// ---- the original of a reply or a forward (original.cpp)

struct Original {
  bool found = false;
  bool cut = false;  // longer than the composer takes in; the rest is left out
  std::string from, date, subject, to, messageId, references, inReplyTo;
  std::string body;  // CR LF line ends
};

// The message file as the store holds it, at most `limit` bytes of it.
Original ReadOriginal(const std::string& path, size_t limit);
// The text a reply starts with: two empty lines for the answer, "Am <Datum> schrieb
// <Absender>:" and every line of the body after `prefix` (an empty line with the prefix's
// trailing blanks dropped).
std::string QuotedReply(const Original& original, const std::string& prefix);
// The text a forward starts with: an empty line, the separator line, the original's From,
// Date, Subject and To lines, an empty line and the body as it stands.
std::string ForwardedText(const Original& original);
// References of a reply: the original's References (or its In-Reply-To) and its
// Message-ID.
std::string ReplyReferences(const Original& original);

// ---- the outbox and the sent folder (outbox.cpp)

// The folder's path under the mail root, with its closing separator, made (for the owner
// alone) when it is missing; empty when it cannot be had.
std::string MailFolder(const HostRecord* host, const std::string& name);
// Stores the bytes in the folder with the store's step for new messages (StoreNewMessage):
// a flushed temporary file in the folder, renamed under the folder's lock to the first
// free number from SEQ on without replacing, SEQ advanced. The stored file's path, or
// empty (with the reason as the last error) when it could not be stored.
std::string StoreNew(const std::string& folder, std::string_view bytes);

// ---- the hand-over (hand_over.cpp)

struct HandOver {
  bool started = false;
  DWORD exitCode = 0;
  std::string reason;  // why it failed: the command's first line of errors, or ours
  bool sent() const { return started && exitCode == 0 && reason.empty(); }
};

// Runs `command` (a command line, no shell) with the message on its standard input with
// LF line ends, waiting at most `patience` milliseconds. Its temporary files lie in
// `folder`.
HandOver HandToCommand(const std::string& command, std::string_view message, const std::string& folder,
                       DWORD patience);

// ---- the window (compose_window.cpp)

// Runs the composer window for the request, modal over `owner`; its result: 0 cancelled,
// 1 stored in the outbox, 2 sent.
int RunComposer(HINSTANCE instance, HWND owner, HostRecord* host);

}  // namespace editor
