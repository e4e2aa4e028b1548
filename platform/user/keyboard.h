// The keyboard as the layer's own code asks it: the character a key types on a US layout
// (translate.cpp), and whether a key is down in the input converted so far (input.cpp).
#pragma once

#include "platform/win32.h"

namespace platform::user {

BYTE key_char(UINT vk, bool shift, bool caps, bool ctrl, bool alt);  // US layout
bool key_down_now(int vk);

}  // namespace platform::user
