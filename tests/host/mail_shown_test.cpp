// Delivered mail as the message centre shows it: a message from the internet (UTF-8,
// quoted-printable, encoded words in the subject and the sender) delivered by xr-host,
// listed and shown on the headless display, looks pixel for pixel like the same message
// written by hand in Windows-1252 into the store; delivered with --raw it does not.
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"

namespace {

namespace fs = std::filesystem;
using xrtest::built;
using xrtest::RunResult;

// As mail comes from the internet: LF line ends, UTF-8 in quoted-printable, the subject in
// base64 and the sender in quoted-printable encoded words.
const char* const kFromTheInternet =
    "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <dl1abc@db0xyz.ampr.org>\n"
    "To: dl2xyz@db0xyz.ampr.org\n"
    "Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgTcO8bmNoZW4=?=\n"
    "Date: Mon, 03 Feb 2025 10:00:00 +0100\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "Hallo J=C3=B6rg,\n"
    "\n"
    "der K=C3=A4se aus M=C3=BCnchen ist angekommen. Gr=C3=BC=C3=9Fe an alle und ein =\n"
    "sch=C3=B6nes Wochenende!\n"
    "73 de Erika =E2=80=93 =E2=82=AC 5 =C3=9Cberweisung folgt\n";

// The same message as a German user's program writes it into the store.
const char* const kByHand =
    "From: J\xF6rg M\xFCller <dl1abc@db0xyz.ampr.org>\r\n"
    "To: dl2xyz@db0xyz.ampr.org\r\n"
    "Subject: Gr\xFC\xDF" "e aus M\xFCnchen\r\n"
    "Date: Mon, 03 Feb 2025 10:00:00 +0100\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=windows-1252\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "\r\n"
    "Hallo J\xF6rg,\r\n"
    "\r\n"
    "der K\xE4se aus M\xFCnchen ist angekommen. Gr\xFC\xDF" "e an alle und ein sch\xF6nes Wochenende!\r\n"
    "73 de Erika \x96 \x80 5 \xDC" "berweisung folgt\r\n";

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Picture read_png(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels = std::move(pixels);
  return picture;
}

// The pixels in which two pictures of the same size differ; -1 when the sizes differ or
// one could not be read.
long differing_pixels(const Picture& a, const Picture& b) {
  if (a.pixels.empty() || a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

class MailShown : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("libxr.so"))) GTEST_SKIP() << "libxr.so has not been built";
  }

  void deliver(xrtest::HostProgram& host, const std::vector<std::string>& more) {
    std::string input = host.file("input");
    xrtest::write_file(input, kFromTheInternet);
    std::vector<std::string> args{"--base", host.base()};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--deliver", "Eingang"});
    RunResult r = xrtest::run_program(built("xr-host"), args, {{"HOME", host.file("")}}, host.file("scratch/"), 60, {},
                                      input);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // The message centre opened on the host directory: the message listed and shown (and
  // marked read), pictured with its header lines hidden and, after F12, shown.
  std::vector<Picture> shown(xrtest::HostProgram& host) {
    std::string hidden = host.file("hidden.png"), header = host.file("header.png");
    RunResult r = host.run({"--headless", "--base", host.base(), "--keys", "shot:" + hidden + " F12 shot:" + header});
    EXPECT_EQ(r.status, 0) << r.err;
    return {read_png(hidden), read_png(header)};
  }

  xrtest::HostProgram delivered, by_hand, raw;
};

TEST_F(MailShown, ADeliveredMessageLooksLikeOneWrittenInWindows1252ByHand) {
  deliver(delivered, {});
  deliver(raw, {"--raw"});
  fs::create_directories(by_hand.base() + "/mail/Eingang");
  xrtest::write_file(by_hand.base() + "/mail/Eingang/00000001", kByHand);
  std::vector<Picture> converted = shown(delivered), written = shown(by_hand), as_it_came = shown(raw);
  const char* views[] = {"header lines hidden", "header lines shown"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(differing_pixels(converted[i], written[i]), 0)
        << views[i] << "; the delivered message:\n"
        << xrtest::read_file(delivered.base() + "/mail/Eingang/00000001");
    EXPECT_GT(differing_pixels(as_it_came[i], written[i]), 0) << views[i] << ": --raw shows the encoded text";
  }
  EXPECT_GT(differing_pixels(converted[0], converted[1]), 0) << "F12 showed the header lines";
}

}  // namespace
