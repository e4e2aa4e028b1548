// The one place where an incoming message is shaped into the store's form after its line
// ends and its mbox "From " line have been put right (mail_in.h): every message that
// --deliver and --import store without --raw passes through ToStoreForm once, just before
// it is stored.
#pragma once

#include <string>

namespace xrhost {

// The message as the store keeps it: its text parts and the header fields a reader is
// shown in Windows-1252 wherever that loses nothing (mime_store_charset.h). When the
// conversion itself fails (memory runs out), the message is kept as it came and one line
// on standard error says so: a message is never lost for want of its conversion, nor
// handed back to the mail program to fail the same way again and again.
std::string ToStoreForm(std::string message);

}  // namespace xrhost
