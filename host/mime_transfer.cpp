// Quoted-printable, base64 and the Q encoding of encoded words.
#include "mime_transfer.h"

#include <array>
#include <cstring>

namespace xrhost::mime {
namespace {

// Strict decoders that turn transfer-encoded text into raw bytes and return false at the first
// thing they cannot accept. Quoted-printable and Q share decode_escape and differ in whether a
// soft line break is allowed; base64 looks its characters up in a table built at compile time.
// Each decoder clears `out` first but may leave partial output there on failure, so the result
// must be used only after true.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "=" at `at`: the byte it stands for goes to `out`, and `at` moves past what it used.
// `soft` takes a line end (or the text's end) after it as a soft line break.
bool decode_escape(std::string_view encoded, size_t* at, std::string* out, bool soft) {
  size_t i = *at + 1;
  // Both digits must be present. "=E9" gives 14 * 16 + 9 = 233.
  if (i + 1 < encoded.size()) {
    int high = hex_value(encoded[i]), low = hex_value(encoded[i + 1]);
    if (high >= 0 && low >= 0) {
      *out += static_cast<char>(high * 16 + low);
      *at = i + 2;
      return true;
    }
  }
  if (!soft) return false;
  std::string_view rest = encoded.substr(i);
  // The line end must follow the "=" directly; a blank between them or a bare CR fails.
  if (rest.empty() || rest.starts_with('\n') || rest.starts_with("\r\n")) {
    *at = i + (rest.starts_with('\n') ? 1 : rest.starts_with("\r\n") ? 2 : 0);
    return true;
  }
  return false;
}

constexpr std::array<signed char, 256> base64_values() {
  std::array<signed char, 256> values{};
  // -1 marks the bytes outside the alphabet, since 0 is the value of "A".
  for (auto& v : values) v = -1;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  return values;
}
constexpr std::array<signed char, 256> kBase64 = base64_values();

bool is_skipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool decode_quoted_printable(std::string_view encoded, std::string* out) {
  out->clear();
  out->reserve(encoded.size());
  size_t at = 0;
  while (at < encoded.size()) {
    // Copies whole runs between escapes, unchanged; decode_escape then moves `at` past the "=", so
    // the loop advances.
    const void* found = std::memchr(encoded.data() + at, '=', encoded.size() - at);
    size_t escape = found ? static_cast<size_t>(static_cast<const char*>(found) - encoded.data()) : encoded.size();
    out->append(encoded.data() + at, escape - at);
    at = escape;
    if (at < encoded.size() && !decode_escape(encoded, &at, out, true)) return false;
  }
  return true;
}

bool decode_base64(std::string_view encoded, std::string* out) {
  out->clear();
  out->reserve(encoded.size() / 4 * 3 + 3);
  unsigned group = 0;
  int count = 0, padding = 0;
  for (char c : encoded) {
    if (is_skipped(c)) continue;
    if (c == '=') {
      // Padding closes a last group of two or three characters.
      if (padding == 0 && count < 2) return false;
      // `count` keeps the size of the open group while padding is counted, so "QQ===" fails at 2 +
      // 3.
      if (++padding + count > 4) return false;
      continue;
    }
    int value = kBase64[static_cast<unsigned char>(c)];
    // Data after padding is refused, so two padded texts joined together do not decode.
    if (value < 0 || padding > 0) return false;
    group = (group << 6) | static_cast<unsigned>(value);
    if (++count == 4) {
      *out += static_cast<char>(group >> 16);
      *out += static_cast<char>((group >> 8) & 0xFF);
      *out += static_cast<char>(group & 0xFF);
      count = 0;
      group = 0;
    }
  }
  // Without padding the text must end on a full group: "QUI" fails, "QUI=" decodes.
  if (padding == 0) return count == 0;
  if (count + padding != 4) return false;
  // Two characters hold 12 bits, three hold 18; the shifts drop the spare 4 or 2. "QQ==" gives
  // 1040 >> 4 = 65, "A"; "QUI=" gives "AB".
  if (count == 2) {
    *out += static_cast<char>((group >> 4) & 0xFF);
  } else {
    *out += static_cast<char>((group >> 10) & 0xFF);
    *out += static_cast<char>((group >> 2) & 0xFF);
  }
  return true;
}

// An underscore stands for a space, so a real underscore has to come as "=5F".
bool decode_q(std::string_view encoded, std::string* out) {
  out->clear();
  size_t at = 0;
  while (at < encoded.size()) {
    char c = encoded[at];
    if (c == '=') {
      if (!decode_escape(encoded, &at, out, false)) return false;
      continue;
    }
    *out += c == '_' ? ' ' : c;
    ++at;
  }
  return true;
}

}  // namespace xrhost::mime
