// The dialog "MMAIL" in which the target folder of a copy or a move is chosen, and the
// host's texts for its caption and for the delete question.
#pragma once

#include "common/common.h"

// A text of section "N" of the host's text file (N_COPY_CAPTION, N_MOVE_CAPTION,
// N_DELETE_QUESTION); empty when there is none.
Str255 HostText(const HostRecord* host, const TextSetting& text);
// Runs the dialog modally, owned by the session's main window, captioned with the host's
// text (N_COPY_CAPTION or N_MOVE_CAPTION), offering the session's folder selector's mail
// entries; the chosen folder's name, or an empty text.
Str255 ChooseFolder(const SessionRecord* session, const TextSetting& caption);
