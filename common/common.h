// The face of common/, the layer below every pane: the shared vocabulary, the host's and
// the session's records with the library's state, Str255, the settings, and the utility
// routines. All of it is shared, so the face gathers the folder's headers.
#pragma once

#include "common/copy_file.h"
#include "common/host_record.h"
#include "common/library.h"
#include "common/numbers.h"
#include "common/outcome.h"
#include "common/paths.h"
#include "common/prefix.h"
#include "common/session_record.h"
#include "common/settings.h"
#include "common/str255.h"
#include "common/text_reader.h"
#include "common/text_search.h"
#include "common/vocabulary.h"
#include "common/windows.h"
