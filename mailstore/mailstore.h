// The face of mailstore/: the folder selector's entries, the message list box and its
// records, read marking, and copying, moving and deleting the selected message.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "common/common.h"

// ---- the folder selector: one "Mail:" entry per mail folder under the mail root, in the
// order of the directory listing, then the two news entries

// Fills the selector with the folders of the session's mail root, selects the entry
// listed last (or the first one) and posts XRM_LOADFOLDER with its index to the
// session's message list.
void FillFolderList(HWND folderSelector, const SessionRecord* session);

// ---- the message list: the owner-drawn, sorted list box with one entry per message file
// of the folder the folder selector names; each entry refers to its MessageItem

// Creates the list box as a child of the main window, takes over its window procedure
// and keeps the session in its user data. Tab gives the focus to the main window; Delete
// sends it IDM_DELETE first; XRM_LOADFOLDER lists the folder.
HWND CreateMessageList(HWND mainWindow, SessionRecord* session);

// The record of the list's entry `index`; none when the list has no such entry.
MessageItem* ItemAt(HWND list, LRESULT index);
// The selected message: the record of the list's selected entry, and its index in
// `index` when one is given; none when no entry is selected or it has no record.
MessageItem* SelectedMessage(HWND list, LRESULT* index = nullptr);

// The list's records are the mail store's: made here, ordered and released here when the
// main window forwards the list box's WM_COMPAREITEM and WM_DELETEITEM, and handed to the
// viewer as the path they begin with.

// A zero-filled record (empty texts, size 0, unread), or none when memory is exhausted.
MessageItem* NewMessageItem();
void FreeMessageItem(MessageItem* item);
// WM_COMPAREITEM: the two records' paths compared with lstrcmpA; 0 without both.
LRESULT CompareMessageItems(const COMPAREITEMSTRUCT* items);
// WM_DELETEITEM: the entry's record released. Result 0.
LRESULT ReleaseMessageItem(const DELETEITEMSTRUCT* item);
// XRM_SHOWMESSAGE's lParam for a record: its NUL-terminated path, which stands at the
// record's own address; 0 for none, which empties the viewer.
LPARAM ShowMessageParam(const MessageItem* item);
// Posts XRM_SHOWMESSAGE for the record (or none) to the session's viewer; an unread
// record's message is then marked read and `read` keeps the result. True, with what the
// marking came to in `marking`, when it was tried.
bool ShowMessageEntry(const SessionRecord* session, MessageItem* item, OutcomeReport& marking);

// ---- read marking: the status line "Status: Read" written into an unread message's file,
// so that it is listed as read from then on

// The new value of the record's `read`: 1 when the file on disk now holds the status line,
// or held a line beginning with "Status: R" already (then it is left untouched), 0 when
// it was left as it was (a "NoMark" entry in its folder, a file that is gone or is no
// file, a symbolic link, a file with several hard links, a file this process may not
// write, an empty file, a file that another program holds locked with either kind of lock
// or changes while it is being marked, a file with line feeds only, any failure on the
// way).
BYTE MarkRead(const MessageItem* item);
// The same with its reason: `read` is 1 exactly when the kind is OutcomeDone.
Outcome MarkReadOutcome(const MessageItem* item);

// ---- copying, moving and deleting the message selected in the message list

enum CopyMode { CopyMode_Copy, CopyMode_Move };

// Asks for the target folder and stores the selected message there under the folder's
// next SEQ number; a move removes the entry once its file has been deleted. The report
// names the selected message and says what came of it (OutcomeSkipped when no folder was
// chosen or no message is selected).
OutcomeReport CopyOrMoveMessage(SessionRecord* session, CopyMode mode);
// Asks the host's question (N_DELETE_QUESTION) and deletes the selected message's file
// and entry; the report as above.
OutcomeReport DeleteMessage(SessionRecord* session);

// ---- leftovers of a crash beside the profile files: the profile writer's temporary
// files have the store's form (kvt, eight hexadecimal digits, -tmp)

// Removes the files of that form in the folder of the file at `path` (the current folder
// when the path names none) that nothing has written to for an hour; nothing else.
void RemoveStaleTempFilesBeside(LPCSTR path);

// ---- new messages from outside the store (delivery and import): stored as copies are, a
// flushed temporary file in the folder first, then named without replacing an entry

// A temporary file's path holds the folder of a message path and a name of 15 characters.
constexpr int NewMessagePathSize = MessagePathSize + 15;

// One new message on its way into a folder: its temporary file, and once named its
// message file and number.
struct NewMessageFile {
  CHAR path[NewMessagePathSize];
  LONG number;  // 0 until it is named
};

// Writes `bytes` into a new temporary file of `folder` (a path with its closing
// separator), for the owner alone, flushed and closed; no file is left when that fails
// (ReasonTargetUnusable: none can be made there; ReasonWriteFailed: a write or the flush).
Outcome WriteNewMessageFile(LPCSTR folder, std::string_view bytes, NewMessageFile& file);
// Gives the written files, in their order, the folder's free numbers from its SEQ number
// on, under the folder's lock (waiting up to `patience` milliseconds for it): each is
// renamed without replacing an entry, the folder is flushed after the last, and SEQ then
// holds the number after it. Returns how many of the first files were named; when not
// all, `outcome` says why (ReasonLocked: the lock was not had in time) and the others are
// still temporary files, which the caller removes.
size_t NameNewMessageFiles(LPCSTR folder, std::span<NewMessageFile> files, DWORD patience, Outcome& outcome);
// Both steps for one message; a temporary file that cannot be named is removed again.
Outcome StoreNewMessage(LPCSTR folder, std::string_view bytes, DWORD patience, NewMessageFile& stored);
// ---- finding a text in the messages of the list

// What a search through many messages reads them into: one block, kept from message to
// message. Without memory for it the files are not read, only the subjects and senders.
struct MessageSearch {
  MessageSearch();
  std::unique_ptr<char[]> block;
};

// Whether the message's file holds the pattern; its subject and sender as listed count
// only when the file cannot be read (they are pieces of its header lines).
bool MessageHolds(const MessageItem* item, const TextPattern& pattern, MessageSearch& search);
