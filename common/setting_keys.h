// Every section and key the message centre reads or writes in the host's profile files,
// with its default, in one place. The files are named by the HostRecord: the settings
// file (0x200), the host's mail settings file (0x100) and the host's text file (0x400).
#pragma once

#include "platform/win32.h"

struct NumberSetting {
  LPCSTR section;
  LPCSTR key;
  LONG defaultNumber;
};

struct TextSetting {
  LPCSTR section;
  LPCSTR key;
  LPCSTR defaultText;
};

inline constexpr LPCSTR SECTION_XR = "XR";    // settings file: the message centre's own settings
inline constexpr LPCSTR SECTION_M = "M";      // settings file: the composer request
inline constexpr LPCSTR SECTION_POP = "POP";  // mail settings file, read only
inline constexpr LPCSTR SECTION_N = "N";      // text file, read only

// ---- settings file, section "XR"
inline constexpr NumberSetting XR_LIST_HEIGHT{SECTION_XR, "A", 100};     // message list height, pixels
inline constexpr NumberSetting XR_NORMAL_TOP{SECTION_XR, "T", 20};       // main window's normal rectangle
inline constexpr NumberSetting XR_NORMAL_LEFT{SECTION_XR, "L", 20};
inline constexpr NumberSetting XR_NORMAL_BOTTOM{SECTION_XR, "B", 400};
inline constexpr NumberSetting XR_NORMAL_RIGHT{SECTION_XR, "R", 500};
inline constexpr NumberSetting XR_SHOW_COMMAND{SECTION_XR, "S", 1};      // 1: shown normally
inline constexpr NumberSetting XR_CHECK_BITS{SECTION_XR, "Q", -1};       // initial check marks, written back unchanged
// The folder entry listed last: the message list writes "D", the folder list reads it as
// "d"; profile keys match without regard to case, so both name one key.
inline constexpr TextSetting XR_LAST_FOLDER{SECTION_XR, "D", ""};
inline constexpr TextSetting XR_LAST_FOLDER_READ{SECTION_XR, "d", ""};
inline constexpr TextSetting XR_FONT_FACE{SECTION_XR, "F", ""};          // font of list and viewer
inline constexpr TextSetting XR_FONT_SIZE{SECTION_XR, "G", ""};          // its size text
inline constexpr NumberSetting XR_PANEL_CHECK{SECTION_XR, "H", 0};       // written by the options panel, read by nobody

// ---- settings file, section "M": the composer request, read by the composer library
inline constexpr TextSetting M_ADDRESS{SECTION_M, "A", ""};
inline constexpr TextSetting M_NEWS_GROUP{SECTION_M, "G", ""};
inline constexpr TextSetting M_SUBJECT{SECTION_M, "S", ""};
inline constexpr TextSetting M_FILE{SECTION_M, "F", ""};                 // message answered or forwarded
inline constexpr TextSetting M_QUOTE_PREFIX{SECTION_M, "R", ""};
inline constexpr NumberSetting M_NUMBER{SECTION_M, "L", 0};

// ---- mail settings file, section "POP"
inline constexpr TextSetting POP_MAIL_ROOT{SECTION_POP, "m", "mail"};     // resolved with ResolvePath

// ---- text file, section "N"
inline constexpr TextSetting N_COPY_CAPTION{SECTION_N, "A", ""};         // folder dialog when copying
inline constexpr TextSetting N_MOVE_CAPTION{SECTION_N, "B", ""};         // folder dialog when moving
inline constexpr TextSetting N_DELETE_QUESTION{SECTION_N, "C", ""};      // delete confirmation
