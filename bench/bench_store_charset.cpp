// Converting internet mail into the store's character set: a 20 MiB UTF-8 message in
// quoted-printable and in base64, a 20 MiB base64 attachment beside a short text (which
// is only read past), and an ordinary message of 4 KiB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "mime_store_charset.h"

namespace {

// Builds mail messages in memory and times their conversion by xrhost::to_store_charset. Repeated
// UTF-8 lines are encoded as quoted-printable or base64 and put behind a common header; each
// finished message sits in a function-local static, so it is built once, on first use. The
// benchmarks differ only in the message they hand to Convert.
constexpr size_t kBig = 20u << 20;
// Umlauts take two bytes in UTF-8, the euro sign, dash and quotation marks three, so one such
// character grows to six or nine in quoted-printable.
const char* const kLines[] = {
    "Grüße aus München, der Käse ist überall beliebt – auch im Süden.",
    "Die Übermittlung über Kurzwelle dauert länger als erwartet: 5 € pro Stunde.",
    "„Zitat“ am Anfang, ein paar Wörter mehr, und dann endet die Zeile hier.",
    "Plain ASCII lines are common too, in replies and quoted text of all kinds.",
};

std::string quoted_printable(const std::string& text) {
  std::string out;
  size_t column = 0;
  auto put = [&](const std::string& piece) {
    // Column 75 is the last for text, which leaves the 76th for the soft break's "=". An escape
    // arrives as one piece and is never split: at column 73 its three characters would reach 76,
    // so the break comes first.
    if (column + piece.size() > 75) {
      out += "=\r\n";
      column = 0;
    }
    out += piece;
    column += piece.size();
  };
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\r\n";
      column = 0;
    } else if (c >= 0x80 || c == '=') {
      char escape[4];
      std::snprintf(escape, sizeof escape, "=%02X", c);
      put(escape);
    } else {
      put(std::string(1, static_cast<char>(c)));
    }
  }
  return out;
}

std::string base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form a 24-bit group, cut into four 6-bit indexes. Bytes missing at the end count
    // as zero and their characters become "=": a lone 0x4D gives indexes 19 and 16, hence "TQ==".
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    if ((column += 4) == 76) {
      out += "\r\n";
      column = 0;
    }
  }
  return out + "\r\n";
}

std::string utf8_text(size_t size) {
  std::string text;
  for (unsigned n = 0; text.size() < size; ++n) text += std::string(kLines[n % 4]) + "\n";
  return text;
}

// Text whose encoding is about `encoded` bytes long.
std::string utf8_text_encoded_to(const std::string& encoding, size_t encoded) {
  // The growth depends on the text, so it is measured on a 64 KiB sample and the wanted length
  // scaled back by that ratio.
  std::string sample = utf8_text(1 << 16);
  size_t sample_encoded = encoding == "base64" ? base64(sample).size() : quoted_printable(sample).size();
  return utf8_text(static_cast<size_t>(static_cast<double>(encoded) * sample.size() / sample_encoded));
}

// Ends after a complete header line without the empty line, so that callers can append their
// Content-Type fields.
const char* kHeader =
    "From: =?utf-8?q?J=C3=B6rg_M=C3=BCller?= <joerg@example.org>\r\nTo: dl1abc@example.org\r\n"
    "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe_aus_M=C3=BCnchen?=\r\nDate: Mon, 03 Feb 2025 10:00:00 +0100\r\n"
    "Message-ID: <bench@example.org>\r\nMIME-Version: 1.0\r\n";

std::string text_message(const std::string& encoding, size_t size) {
  std::string text = utf8_text_encoded_to(encoding, size);
  std::string body = encoding == "base64" ? base64(text) : quoted_printable(text);
  return std::string(kHeader) + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: " + encoding +
         "\r\n\r\n" + body;
}

std::string attachment_message() {
  std::string binary;
  // 15 MiB of repeatable bytes, which base64 turns into 20 MiB before line breaks. Each byte is
  // bits 24 to 31 of the product: i = 1 gives 0x9E.
  for (size_t i = 0; binary.size() < kBig / 4 * 3; ++i) binary += static_cast<char>((i * 2654435761u) >> 24);
  return std::string(kHeader) + "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n" +
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         quoted_printable(utf8_text(2000)) + "--b\r\nContent-Type: application/octet-stream\r\n" +
         "Content-Disposition: attachment; filename=\"data.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         base64(binary) + "--b--\r\n";
}

void Convert(benchmark::State& state, const std::string& message) {
  for (auto _ : state) {
    std::string stored = xrhost::to_store_charset(message);
    benchmark::DoNotOptimize(stored.data());
  }
  // Throughput counts the encoded message, header included, not the converted result.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
  state.counters["MiB"] = static_cast<double>(message.size()) / (1 << 20);
}

const std::string& big_qp() {
  static std::string m = text_message("quoted-printable", kBig);
  return m;
}
const std::string& big_base64() {
  static std::string m = text_message("base64", kBig);
  return m;
}
const std::string& big_attachment() {
  static std::string m = attachment_message();
  return m;
}
const std::string& ordinary() {
  // Less than 4096, because the header fields come on top.
  static std::string m = text_message("quoted-printable", 3800);
  return m;
}

// The captured argument is evaluated when the benchmark runs, before Convert's timed loop, so a
// benchmark that is filtered out builds no message.
BENCHMARK_CAPTURE(Convert, utf8_quoted_printable_20MiB, big_qp())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, utf8_base64_20MiB, big_base64())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, attachment_base64_20MiB, big_attachment())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, ordinary_4KiB, ordinary())->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
