// The face of composer/, the composer link: the request written into section "M" of the
// settings file, and one call of the composer library the host names - loaded, checked,
// called, unloaded.
#pragma once

#include "common/common.h"

enum class ComposerRequest { NewMessage, Forward, ReplyToSender };

constexpr BYTE ComposerVersion = 9;

// Writes the request's keys in the order A, G, S, F, R, L. A forward or a reply needs a
// message; without one nothing is written and the result is false.
bool WriteComposerRequest(const SessionRecord* session, ComposerRequest kind, const MessageItem* message);

// Runs the composer once; its result, or 0 when it could not be called.
int ComposeRequest(HWND mainWindow, HostRecord* host);

// The composer's "GV" with the given version; without one, the error box
// "falsche DLL Version" owned by the host's window.
bool CheckComposerVersion(HostRecord* host, HMODULE library, BYTE version);
