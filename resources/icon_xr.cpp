// The icon "XR": a 32 x 32 envelope with a blue flap, drawn from a small pattern.
#include <array>

#include "resources/resources.h"

namespace {

// One character per pixel: '.' clear, 'k' outline, 'w' paper, 'b' flap, 'r' stamp.
constexpr const char* kPattern[32] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kbwwwwwwwwwwwwwwwwwwwwrrrrwbk.",
    "..kwbwwwwwwwwwwwwwwwwwwwrrrrbwk.",
    "..kwwbwwwwwwwwwwwwwwwwwwrrrbwwk.",
    "..kwwwbwwwwwwwwwwwwwwwwwrrbwwwk.",
    "..kwwwwbwwwwwwwwwwwwwwwwwbwwwwk.",
    "..kwwwwwbwwwwwwwwwwwwwwwbwwwwwk.",
    "..kwwwwwwbwwwwwwwwwwwwwbwwwwwwk.",
    "..kwwwwwwwbwwwwwwwwwwwbwwwwwwwk.",
    "..kwwwwwwwwbwwwwwwwwwbwwwwwwwwk.",
    "..kwwwwwwwwwbwwwwwwwbwwwwwwwwwk.",
    "..kwwwwwwwwwwbwwwwwbwwwwwwwwwwk.",
    "..kwwwwwwwwwwwbbbbbwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The value is 0xAARRGGBB: 'b' gives 0xFF0000C0, opaque with only blue set.
constexpr uint32_t colour(char c) {
  switch (c) {
    case 'k': return 0xFF202020;
    case 'w': return 0xFFFFFFF0;
    case 'b': return 0xFF0000C0;
    case 'r': return 0xFFD02020;
    // This covers '.', but also a mistyped letter, which turns into a clear pixel without an
    // error.
    default: return 0x00000000;
  }
}

// Flattens the pattern row by row from the top: the 'b' at row 7, column 3 lands at index 7 * 32 +
// 3 = 227. A row too short for the loop stops the build, since constant evaluation rejects a read
// past the end of a literal.
constexpr std::array<uint32_t, 32 * 32> make_pixels() {
  std::array<uint32_t, 32 * 32> p{};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[static_cast<size_t>(y * 32 + x)] = colour(kPattern[y][x]);
  return p;
}

// Being constexpr, the pixels are worked out by the compiler and need no start-up code.
constexpr std::array<uint32_t, 32 * 32> kPixels = make_pixels();

}  // namespace

// The icon keeps only a pointer, which stays valid because kPixels has static storage.
const ICONIMAGEA XrIcon = {32, 32, kPixels.data()};
