// The composer window's template and its controls, shared by the library's start-up,
// which registers the template, and the window's procedure.
#pragma once

#include "editor/editor.h"

namespace editor {

inline constexpr char ComposerDialogName[] = "EDITOR";

enum ComposerControl : WORD {
  IDC_EDITOR_FROM_LABEL = 100,
  IDC_EDITOR_FROM,
  IDC_EDITOR_TO_LABEL,
  IDC_EDITOR_TO,
  IDC_EDITOR_SUBJECT_LABEL,
  IDC_EDITOR_SUBJECT,
  IDC_EDITOR_TEXT,
  IDC_EDITOR_SEND,
  IDC_EDITOR_OUTBOX,
};

extern const DLGTEMPLATEA ComposerDialog;

}  // namespace editor
