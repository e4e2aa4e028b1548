// ReadSummary: a message file's header lines read into its MessageItem (subject, sender,
// reply address, date, read flag) and the file's size.
#pragma once

#include <string_view>

#include "mailstore/mailstore.h"

// Fills the record whose `path` is set. FALSE when the file cannot be opened (a
// sub-directory cannot either); otherwise TRUE, whatever the header held.
BOOL ReadSummary(MessageItem* item);
// A header line that begins with this (letters a to z taken as capitals) and goes on
// beyond it marks the message read; read marking leaves such a file as it is.
constexpr std::string_view ReadMarkPattern = "STATUS: R";
// The same for a file the folder listing has just found, with the size the listing
// reported for it, so the open file need not be asked again.
BOOL ReadListedSummary(MessageItem* item, DWORD listedSize);
