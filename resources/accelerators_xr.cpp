// The accelerator table "XR". Entries without FVIRTKEY are characters, so Alt + "x"
// closes while Alt + "X" (Shift or Caps Lock) goes to the host.
#include "resources/resources.h"

namespace {

constexpr BYTE V = FVIRTKEY;
constexpr BYTE S = FSHIFT;
constexpr BYTE C = FCONTROL;
constexpr BYTE A = FALT;

}  // namespace

const ACCEL XrAccelerators[] = {
    {A, 'x', 100}, {A, 'X', 278},
    {A, '0', 450}, {A, '1', 451}, {A, '2', 452}, {A, '3', 453}, {A, '4', 454},
    {A, '5', 455}, {A, '6', 456}, {A, '7', 457}, {A, '8', 458}, {A, '9', 459},
    {V | C, VK_UP, 200}, {V | C, VK_DOWN, 201},
    {V | C, VK_TAB, 111}, {V | C | S, VK_TAB, 112},
    {V | S, VK_INSERT, 113},
    {V | A, VK_UP, 202}, {V | A, VK_DOWN, 203},
    {V | C | A, VK_UP, 204}, {V | C | A, VK_DOWN, 205},
    {V | C | S, VK_DOWN, 270}, {V | C | S, VK_UP, 271},
    {V | C | A | S, VK_UP, 206}, {V | C | A | S, VK_DOWN, 207},
    {V | C, VK_LEFT, 247}, {V | C, VK_RIGHT, 248},
    {V, VK_DIVIDE, 200}, {V, VK_MULTIPLY, 201}, {V, VK_ADD, 208}, {V, VK_SUBTRACT, 209},
    {V | C, VK_ADD, 212}, {V | C, VK_SUBTRACT, 213},
    {V | C, VK_INSERT, 220},
    {V | C, VK_PRIOR, 123}, {V | C, VK_NEXT, 124}, {V | C, VK_HOME, 125}, {V | C, VK_END, 126},
    {V, VK_F1, 401}, {V, VK_F2, 402}, {V, VK_F3, 403}, {V, VK_F4, 404},
    {V, VK_F5, 405}, {V, VK_F6, 406}, {V, VK_F7, 407}, {V, VK_F8, 408},
    {V, VK_F9, 409}, {V, VK_F10, 410}, {V, VK_F11, 411}, {V, VK_F12, 412},
    {V | C, VK_F1, 431}, {V | C, VK_F2, 432}, {V | C, VK_F3, 433}, {V | C, VK_F4, 434},
    {V | C, VK_F5, 242}, {V | C, VK_F6, 236},
    {V | C, VK_F7, 437}, {V | C, VK_F8, 438}, {V | C, VK_F9, 439}, {V | C, VK_F10, 440},
    {V | C, VK_F11, 441}, {V | C, VK_F12, 442},
    {V | S, VK_DOWN, 320}, {V | S, VK_UP, 321}, {V | S, VK_RIGHT, 322}, {V | S, VK_LEFT, 323},
    {V | S, VK_HOME, 324}, {V | S, VK_END, 325},
    {V | A, VK_RETURN, 326}, {V | S, VK_RETURN, 377}, {V | C | S, VK_RETURN, 376},
    {V | S, VK_F1, 131}, {V | S, VK_F2, 132}, {V | S, VK_F3, 133}, {V | S, VK_F4, 134},
    {V | S, VK_F5, 135}, {V | S, VK_F6, 136}, {V | S, VK_F7, 137}, {V | S, VK_F8, 138},
    {V | S, VK_F9, 139}, {V | S, VK_F10, 140}, {V | S, VK_F11, 141}, {V | S, VK_F12, 142},
};
const int XrAcceleratorCount = static_cast<int>(sizeof XrAccelerators / sizeof XrAccelerators[0]);
