// The keyboard as the layer's own code asks it: the character a key types on a US layout
// (translate.cpp).
#pragma once

#include "platform/win32.h"

namespace platform::user {

BYTE key_char(UINT vk, bool shift, bool caps, bool ctrl, bool alt);  // US layout

}  // namespace platform::user
