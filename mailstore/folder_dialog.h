// The dialog "MMAIL" in which the target folder of a copy or a move is chosen, and the
// host's texts for its caption and for the delete question.
#pragma once

#include "common/common.h"

// The text of a key of section "N" of the host's text file; empty when there is none.
Str255 HostText(LPCSTR key);
// Runs the dialog modally, owned by the main window, captioned with HostText of the mode
// letter ("A" copy, "B" move); the chosen folder's name, or an empty text.
Str255 ChooseFolder(LPCSTR modeLetter);
