// What delivery and import do to every incoming message before it is stored: CR LF line
// ends, a leading mbox "From " line kept as X-Envelope-From, then (unless --raw)
// ToStoreForm; and the status line that marks an imported message read.
#pragma once

#include <string>
#include <string_view>

namespace xrhost {

// False when nothing but (at most) a leading "From " line came: no message to store.
bool holds_message(std::string_view raw);

// Line ends become CR LF (a bare LF or a bare CR each becomes CR LF, CR LF stays). A
// first line that begins with "From " (an mbox envelope line) is dropped; the sender it
// names, its first word, is kept as the first header line "X-Envelope-From: sender".
// Every other byte stays as it came, NUL bytes and overlong lines included.
std::string normalised_message(std::string_view raw);

// How a message is stored: in the store's character set where that loses nothing, or
// (--raw) as it came.
enum class MessageForm { converted, as_it_came };

// normalised_message, then ToStoreForm unless the form is as_it_came: the bytes that are
// stored. The bytes that came are given back before the conversion, which needs room
// of its own.
std::string store_form(std::string raw, MessageForm form);

// True when a header line (before the first empty line) is one the message list reads as
// read: it begins with "Status: R", in any case, and goes on after it.
bool reads_as_read(std::string_view message);

// The message (with CR LF line ends) marked read as the message centre marks it:
// "Status: Read" as the last header line, or, in a message without an empty line, after
// its last line and followed by one. A message that reads as read already is kept as it is.
std::string marked_read(std::string message);

}  // namespace xrhost
