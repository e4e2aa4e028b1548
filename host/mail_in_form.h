// The one place where an incoming message is shaped into the store's form after its line
// ends and its mbox "From " line have been put right (mail_in.h): every message that
// --deliver and --import store passes through ToStoreForm once, just before it is stored.
#pragma once

#include <string>

namespace xrhost {

// The message as the store keeps it. For now it is stored as it came.
std::string ToStoreForm(std::string message);

}  // namespace xrhost
