// Real crashes: marking, copying, moving, the SEQ update and a profile write run in a
// child process that the fault injection kills (SIGKILL) at its Nth write, flush, rename,
// link or deletion, or halfway through its Nth write; N runs over every such step until
// the operation gets through. After each death the disk must hold every message whole,
// old or new, at least once, no partial file under a message number, SEQ with its old or
// its new 4 bytes, a profile with its old or its new text.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/seq.h"
#include "mailstore/store_message.h"
#include "mailstore/temp_file.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;
using xrtest::mode_of;
using xrtest::seq_bytes;
using xrtest::ChildEnd;

std::string big_message(size_t size) {
  std::string m = "Subject: big\r\nFrom: a@b\r\n\r\n";
  for (int i = 0; m.size() < size; ++i) m += "body line " + std::to_string(i) + " of a message that is big\r\n";
  return m;
}

std::string marked_form(const std::string& message) {
  std::string m = message;
  m.insert(m.find("\r\n\r\n") + 2, "Status: Read\r\n");
  return m + "\r\n";
}

// The names in a folder that are the mail store's temporary files, and the others.
struct Entries {
  std::vector<std::string> temps, others;
};

Entries entries_of(const std::string& folder) {
  Entries e;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    (IsTempFileName(name.c_str()) ? e.temps : e.others).push_back(name);
  }
  std::sort(e.others.begin(), e.others.end());
  return e;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// Runs `operation` in a child that dies at step N, for N = 1, 2, ... (each time before
// `prepare` has laid out the store anew), then `check` with the step and whether the child
// got through; ends at the first child that got through. Returns the number of deaths.
int sweep(bool halfway, const std::function<void()>& prepare, const std::function<bool()>& operation,
          const std::function<void(const std::string& when, bool finished)>& check) {
  int deaths = 0;
  for (int n = 1; n < 100000; ++n) {
    prepare();
    ChildEnd end = xrtest::run_in_child([&] {
      faults::clear_write_faults();
      faults::end_process_at_step(n, halfway);
      return operation();
    });
    std::string when = std::string(halfway ? "halfway through" : "before") + " step " + std::to_string(n);
    EXPECT_NE(end, ChildEnd::failed) << when;
    if (end == ChildEnd::failed) return deaths;
    check(when, end == ChildEnd::finished);
    if (end == ChildEnd::finished) return deaths;
    ++deaths;
  }
  ADD_FAILURE() << "the operation never got through";
  return deaths;
}

class CrashTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  std::string from = store.root() + "priv/";
  std::string to = store.root() + "archiv/";

  void fresh_folders() {
    fs::remove_all(from);
    fs::remove_all(to);
    store.folder("priv");
    store.folder("archiv");
  }
};

TEST_F(CrashTest, MarkingAThreeMegabyteMessage) {
  const std::string original = big_message(3 << 20), marked = marked_form(original);
  const std::string path = from + "00000001";
  for (bool halfway : {false, true}) {
    int deaths = sweep(
        halfway,
        [&] {
          fresh_folders();
          xrtest::write_file(path, original);
          ::chmod(path.c_str(), 0640);
        },
        [&] {
          MessageItem item = xrtest::item_for(path);
          return MarkRead(&item) == 1;
        },
        [&](const std::string& when, bool finished) {
          std::string now = xrtest::read_file(path);
          EXPECT_TRUE(now == original || now == marked) << when << ": " << now.size() << " bytes";
          if (finished) {
      EXPECT_EQ(now, marked) << when;
    }
          EXPECT_EQ(mode_of(path), 0640u) << when;
          Entries e = entries_of(from);
          EXPECT_EQ(joined(e.others), "00000001") << when;
          EXPECT_LE(e.temps.size(), finished ? 0u : 1u) << when;
          // Created for the owner alone; given the message's mode just before it replaces it.
          for (const std::string& t : e.temps) {
            EXPECT_TRUE(mode_of(from + t) == 0600u || mode_of(from + t) == 0640u) << when << ": " << t;
          }
        });
    EXPECT_GE(deaths, 48) << "a write of every 64 KiB block, the flush and the rename";
  }
}

// Copying and moving 4 MiB into a folder whose SEQ holds 7: the copy is 00000007 or
// nothing, never part of it; SEQ is 7, or 8 once 00000007 stands.
class StoreCrashTest : public CrashTest {
 protected:
  const std::string original = big_message(4 << 20);
  const std::string source = from + "00000004";

  void prepare() {
    fresh_folders();
    xrtest::write_file(source, original);
    ::chmod(source.c_str(), 0600);
    xrtest::write_file(to + "SEQ", seq_bytes(7));
  }

  // What holds after any death; `copy`: the source must stay.
  void check(const std::string& when, bool finished, bool copy) {
    bool sourceThere = xrtest::file_exists(source), targetThere = xrtest::file_exists(to + "00000007");
    EXPECT_TRUE(sourceThere || targetThere) << when << ": the message is gone";
    if (sourceThere) {
      EXPECT_EQ(xrtest::read_file(source), original) << when;
    }
    if (targetThere) {
      EXPECT_EQ(xrtest::read_file(to + "00000007"), original) << when << ": a cut copy under the number";
      EXPECT_EQ(mode_of(to + "00000007"), 0600u) << when;
    }
    if (copy) {
      EXPECT_TRUE(sourceThere) << when;
    }
    std::string seq = xrtest::read_file(to + "SEQ");
    EXPECT_TRUE(seq == seq_bytes(7) || seq == seq_bytes(8)) << when << ": SEQ of " << seq.size() << " bytes";
    if (seq == seq_bytes(8)) {
      EXPECT_TRUE(targetThere) << when;
    }
    Entries e = entries_of(to);
    EXPECT_EQ(joined(e.others), targetThere ? "00000007 SEQ" : "SEQ") << when;
    EXPECT_LE(e.temps.size(), 1u) << when;
    // The copy has the source's mode (0600); only SEQ's 4 bytes take SEQ's wider one.
    for (const std::string& t : e.temps) {
      EXPECT_TRUE(mode_of(to + t) == 0600u || fs::file_size(to + t) <= 4) << when << ": " << t;
    }
    if (finished) {
      EXPECT_TRUE(targetThere && seq == seq_bytes(8) && e.temps.empty()) << when;
      EXPECT_EQ(sourceThere, copy) << when;
      EXPECT_EQ(joined(entries_of(from).others), copy ? "00000004" : "") << when;
    }
  }
};

// Halfway through a write is swept for the move across file systems, which copies alike.
TEST_F(StoreCrashTest, CopyingAFourMegabyteMessage) {
  int deaths = sweep(
      false, [&] { prepare(); }, [&] { return StoreMessage(source.c_str(), to.c_str(), FALSE).kind == OutcomeDone; },
      [&](const std::string& when, bool finished) { check(when, finished, true); });
  EXPECT_GE(deaths, 64) << "every 64 KiB block of the copy";
}

TEST_F(StoreCrashTest, MovingAFourMegabyteMessageWithinOneFileSystem) {
  int deaths = sweep(
      false, [&] { prepare(); }, [&] { return StoreMessage(source.c_str(), to.c_str(), TRUE).kind == OutcomeDone; },
      [&](const std::string& when, bool finished) {
        check(when, finished, false);
        EXPECT_FALSE(xrtest::file_exists(source) && xrtest::file_exists(to + "00000007"))
            << when << ": a rename leaves no duplicate";
      });
  EXPECT_GE(deaths, 3) << "the rename, the folder's flush and the SEQ update";
  EXPECT_LE(deaths, 12) << "no copy";
}

TEST_F(StoreCrashTest, MovingAFourMegabyteMessageAcrossFileSystems) {
  for (bool halfway : {false, true}) {
    int deaths = sweep(
        halfway, [&] { prepare(); },
        [&] {
          faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
          return StoreMessage(source.c_str(), to.c_str(), TRUE).kind == OutcomeDone;
        },
        [&](const std::string& when, bool finished) { check(when, finished, false); });
    EXPECT_GE(deaths, 64) << "every 64 KiB block of the copy";
  }
}

// A move across file systems whose source cannot be removed after the copy takes the
// copy back: a death anywhere leaves the source whole and at most a whole duplicate.
TEST_F(StoreCrashTest, AMoveAcrossFileSystemsThatTakesItsCopyBack) {
  int deaths = sweep(
      false, [&] { prepare(); },
      [&] {
        faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
        faults::fail_file_step(faults::FileStep::remove, 1, ERROR_ACCESS_DENIED);
        return StoreMessage(source.c_str(), to.c_str(), TRUE).reason == ReasonNotRemovedCopyTakenBack;
      },
      [&](const std::string& when, bool finished) {
        EXPECT_EQ(xrtest::read_file(source), original) << when << ": the source stays whole";
        bool targetThere = xrtest::file_exists(to + "00000007");
        if (targetThere) {
          EXPECT_EQ(xrtest::read_file(to + "00000007"), original) << when << ": a cut copy under the number";
        }
        std::string seq = xrtest::read_file(to + "SEQ");
        EXPECT_TRUE(seq == seq_bytes(7) || seq == seq_bytes(8)) << when;
        Entries e = entries_of(to);
        EXPECT_LE(e.temps.size(), 1u) << when;
        if (finished) {
          EXPECT_FALSE(targetThere) << when << ": the copy was taken back";
          EXPECT_TRUE(e.temps.empty()) << when;
        }
      });
  EXPECT_GE(deaths, 64) << "every 64 KiB block of the copy, and the copy's removal";
}

TEST_F(CrashTest, TheSeqUpdate) {
  const std::string seq = to + "SEQ";
  for (bool existed : {true, false}) {
    for (bool halfway : {false, true}) {
      int deaths = sweep(
          halfway,
          [&] {
            fresh_folders();
            if (existed) xrtest::write_file(seq, seq_bytes(41));
          },
          [&] {
            WriteSeq(seq.c_str(), 42);
            return true;
          },
          [&](const std::string& when, bool finished) {
            std::string now = xrtest::read_file(seq);
            bool old = existed ? now == seq_bytes(41) : !xrtest::file_exists(seq);
            EXPECT_TRUE(old || now == seq_bytes(42)) << when << ": " << now.size() << " bytes";
            if (finished) {
      EXPECT_EQ(now, seq_bytes(42)) << when;
    }
            Entries e = entries_of(to);
            EXPECT_EQ(joined(e.others), xrtest::file_exists(seq) ? "SEQ" : "") << when;
            EXPECT_LE(e.temps.size(), finished ? 0u : 1u) << when;
          });
      EXPECT_GE(deaths, 3) << "the write, the flush and the rename";
    }
  }
}

TEST_F(CrashTest, AProfileWrite) {
  const std::string file = store.settings_file();
  const std::string old = "[XR]\r\nA=100\r\nD=Mail:Eingang\r\n";
  const std::string now = "[XR]\r\nA=100\r\nD=Mail:Archiv\r\n";
  for (bool halfway : {false, true}) {
    int deaths = sweep(
        halfway, [&] { xrtest::write_file(file, old); },
        [&] { return WritePrivateProfileStringA("XR", "D", "Mail:Archiv", file.c_str()) == TRUE; },
        [&](const std::string& when, bool finished) {
          std::string text = xrtest::read_file(file);
          EXPECT_TRUE(text == old || text == now) << when << ": " << text;
          if (finished) {
      EXPECT_EQ(text, now) << when;
    }
          // What a death leaves beside the profile is one temporary file of the store's
          // form, which a later session start removes once it is an hour old.
          Entries e = entries_of(store.base());
          EXPECT_EQ(joined(e.others), "mail xr.ini") << when;
          EXPECT_LE(e.temps.size(), finished ? 0u : 1u) << when;
          for (const std::string& t : e.temps) fs::remove(store.base() + t);
        });
    // The flush of settings comes later, once a burst of them is written.
    EXPECT_GE(deaths, 2) << "the write and the rename";
  }
}

}  // namespace
