// Real crashes of a delivery: --deliver runs in a child that the fault injection kills
// (SIGKILL) before its Nth write, flush, rename, link or deletion, or halfway through its
// Nth write, for N = 1, 2, ... until one gets through. After each death the folder holds
// the old state or the whole message under its number, never a part of it; SEQ holds
// its old or its new 4 bytes; the other message is untouched.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mail_options.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;

std::string seq_bytes(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

bool is_temp_name(const std::string& name) { return name.starts_with("kvt") && name.ends_with("-tmp"); }

class DeliveryCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message = "Subject: gross\n\n";
    for (int i = 0; message.size() < (300 << 10); ++i) message += "Zeile " + std::to_string(i) + " des Textes\n";
    xrtest::write_file(dir.file("input"), message);
    for (size_t at = 0; (at = message.find('\n', at)) != std::string::npos; at += 2) message.replace(at, 1, "\r\n");
    stored = message;
  }

  void prepare(bool with_seq) {
    fs::remove_all(folder);
    dir.folder("base/mail/Eingang");
    xrtest::write_file(folder + "00000003", "Subject: alt\r\n\r\n");
    if (with_seq) xrtest::write_file(folder + "SEQ", seq_bytes(7));
  }

  void check(const std::string& when, bool finished, int32_t number) {
    std::string name = (number == 7 ? "00000007" : "00000001");
    bool there = fs::exists(folder + name);
    if (there) {
      EXPECT_EQ(xrtest::read_file(folder + name), stored) << when << ": a part under the number";
    }
    EXPECT_EQ(xrtest::read_file(folder + "00000003"), "Subject: alt\r\n\r\n") << when;
    std::string seq = xrtest::read_file(folder + "SEQ");
    std::string old_seq = number == 7 ? seq_bytes(7) : "";
    EXPECT_TRUE(seq == old_seq || seq == seq_bytes(number + 1)) << when << ": SEQ of " << seq.size() << " bytes";
    if (seq == seq_bytes(number + 1)) {
      EXPECT_TRUE(there) << when;
    }
    int temps = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string entry = e.path().filename().string();
      if (is_temp_name(entry)) ++temps;
      else {
        EXPECT_TRUE(entry == "00000003" || entry == "SEQ" || entry == name) << when << ": " << entry;
      }
    }
    EXPECT_LE(temps, 1) << when;
    if (finished) {
      EXPECT_TRUE(there && seq == seq_bytes(number + 1) && temps == 0) << when;
    }
  }

  // Returns the number of deaths before a run got through.
  int sweep(bool with_seq, bool halfway) {
    xrhost::MailCommand command;
    command.base = dir.path() + "base";
    command.folder = "Eingang";
    for (int n = 1; n < 1000; ++n) {
      prepare(with_seq);
      xrtest::ChildEnd end = xrtest::run_in_child([&] {
        int input = ::open(dir.file("input").c_str(), O_RDONLY);
        if (input < 0 || ::dup2(input, 0) < 0) return false;
        faults::clear_write_faults();
        faults::end_process_at_step(n, halfway);
        return xrhost::run_delivery(command) == 0;
      });
      std::string when = std::string(halfway ? "halfway through" : "before") + " step " + std::to_string(n);
      EXPECT_NE(end, xrtest::ChildEnd::failed) << when;
      if (end == xrtest::ChildEnd::failed) return -1;
      check(when, end == xrtest::ChildEnd::finished, with_seq ? 7 : 1);
      if (end == xrtest::ChildEnd::finished) return n - 1;
    }
    ADD_FAILURE() << "the delivery never got through";
    return -1;
  }

  xrtest::TempDir dir;
  std::string folder = dir.folder("base/mail/Eingang");
  std::string stored;
};

TEST_F(DeliveryCrash, AKilledDeliveryLeavesTheOldStateOrTheWholeMessage) {
  for (bool with_seq : {true, false}) {
    for (bool halfway : {false, true}) {
      int deaths = sweep(with_seq, halfway);
      // The message's write and flush, its rename and the folder's flush, and SEQ's write,
      // flush and rename at the least.
      EXPECT_GE(deaths, 7) << (with_seq ? "with SEQ" : "without SEQ") << (halfway ? ", halfway" : "");
    }
  }
}

}  // namespace
