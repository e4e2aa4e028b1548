// A real delivery agent at work in a folder the message centre is looking at: procmail
// delivering into an MH folder (its recipe names the folder followed by "/.") makes the
// numbered file first and writes it afterwards under an fcntl record lock. strace holds
// it at one system call for a while, so the message centre meets the half-delivered
// message every time: held at its write (the file empty and locked), a message is neither
// marked, copied nor moved; held before it takes its lock (the file empty, open and not
// locked), the message may be moved by a rename, which procmail's writes follow, but not
// to another file system. Afterwards the message is there whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/store_message.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;
using namespace std::chrono_literals;

const std::string kMessage = "From: a@b\r\nSubject: delivered\r\n\r\nbody line\r\n";
// procmail ends an MH message with one more line feed.
const std::string kDelivered = kMessage + "\n";
// How long procmail is held: at its write longer than the three commands that wait up to
// a second each for its lock; before its lock long enough for commands that wait for none.
constexpr int kHeldAtWrite = 6000000, kHeldBeforeLock = 3000000;  // microseconds

// procmail, run under strace with `syscall` (its `when`th call) held for `hold`
// microseconds.
class Delivery {
 public:
  Delivery(const std::string& scratch, const std::string& folder, const char* syscall, int when, int hold) {
    xrtest::write_file(scratch + "rc", "DEFAULT=" + folder + ".\n");
    xrtest::write_file(scratch + "message", kMessage);
    std::string inject = std::string("inject=") + syscall + ":delay_enter=" + std::to_string(hold) +
                         ":when=" + std::to_string(when);
    m_pid = ::fork();
    if (m_pid == 0) {
      int in = ::open((scratch + "message").c_str(), O_RDONLY);
      int log = ::open((scratch + "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(in, 0);
      ::dup2(log, 1);
      ::dup2(log, 2);
      ::setenv("HOME", scratch.c_str(), 1);
      ::execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", inject.c_str(), "procmail", "-m",
               (scratch + "rc").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Delivery() {
    if (m_pid > 0 && !m_done) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  // True when procmail delivered and ended well.
  bool finish() {
    int status = 0;
    m_done = ::waitpid(m_pid, &status, 0) == m_pid;
    return m_done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t m_pid = -1;
  bool m_done = false;
};

// Whether another process holds a write record lock on the file.
bool write_locked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_WRLCK;
  ::close(fd);
  return locked;
}

// Waits up to 20 s for `ready`.
template <typename Ready>
bool wait_for(Ready ready) {
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    if (ready()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

class DeliveryTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  std::string inbox = store.folder("eingang");
  std::string archive = store.folder("archiv");
  std::string scratch = store.folder("scratch");
  std::string delivered = inbox + "1";  // procmail numbers from the highest number on
};

TEST_F(DeliveryTest, AMessageHeldAtItsWriteIsNeitherMarkedNorCopiedNorMoved) {
  Delivery procmail(scratch, inbox, "write", 1, kHeldAtWrite);
  ASSERT_TRUE(wait_for([&] { return write_locked(delivered); })) << "procmail made and locked the file";
  ASSERT_EQ(fs::file_size(delivered), 0u);
  MessageItem item = xrtest::item_for(delivered);
  struct Row {
    const char* label;
    std::function<Outcome()> act;
  } rows[] = {
      {"marking", [&] { return MarkReadOutcome(&item); }},
      {"copying", [&] { return StoreMessage(delivered.c_str(), archive.c_str(), FALSE); }},
      {"moving", [&] { return StoreMessage(delivered.c_str(), archive.c_str(), TRUE); }},
      {"moving to another file system",
       [&] {
         faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
         return StoreMessage(delivered.c_str(), archive.c_str(), TRUE);
       }},
  };
  for (const Row& row : rows) {
    Outcome o = row.act();
    faults::clear_write_faults();
    EXPECT_NE(o.kind, OutcomeDone) << row.label;
    EXPECT_TRUE(o.reason == ReasonEmpty || o.reason == ReasonLocked) << row.label << ": reason " << o.reason;
  }
  EXPECT_TRUE(write_locked(delivered)) << "procmail was held all the while";
  EXPECT_EQ(xrtest::folder_entries(archive), "");
  ASSERT_TRUE(procmail.finish()) << xrtest::read_file(scratch + "log");
  EXPECT_EQ(xrtest::read_file(delivered), kDelivered) << "the message came whole";
  EXPECT_EQ(MarkRead(&item), 1) << "and is marked at its next showing";
  EXPECT_EQ(xrtest::read_file(delivered), "From: a@b\r\nSubject: delivered\r\nStatus: Read\r\n\r\nbody line\r\n\n\r\n");
}

TEST_F(DeliveryTest, AMessageHeldBeforeItsLockIsMovedOnlyByARename) {
  // procmail's fourth fcntl is the lock it takes on the new file; the three before it ask
  // for the flags of its standard descriptors.
  Delivery procmail(scratch, inbox, "fcntl", 4, kHeldBeforeLock);
  ASSERT_TRUE(wait_for([&] { return xrtest::file_exists(delivered); }));
  std::this_thread::sleep_for(300ms);  // from its name to its open: a few system calls
  ASSERT_EQ(fs::file_size(delivered), 0u);
  ASSERT_FALSE(write_locked(delivered)) << "held before its lock";
  faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
  Outcome across = StoreMessage(delivered.c_str(), archive.c_str(), TRUE);
  faults::clear_write_faults();
  EXPECT_EQ(across.kind, OutcomeDeferred);
  EXPECT_EQ(across.reason, ReasonEmptyElsewhere);
  EXPECT_EQ(xrtest::folder_entries(archive), "");
  MessageItem item = xrtest::item_for(delivered);
  EXPECT_EQ(MarkReadOutcome(&item).reason, ReasonEmpty);
  EXPECT_EQ(StoreMessage(delivered.c_str(), archive.c_str(), TRUE).kind, OutcomeDone) << "a rename";
  ASSERT_FALSE(write_locked(archive + "00000001")) << "the move was made before procmail's lock";
  ASSERT_TRUE(procmail.finish()) << xrtest::read_file(scratch + "log");
  EXPECT_EQ(xrtest::read_file(archive + "00000001"), kDelivered) << "the writes followed the renamed file";
  EXPECT_FALSE(xrtest::file_exists(delivered));
}

}  // namespace
