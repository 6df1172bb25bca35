// A write that has returned survives a kill of the game: a child process writes a counter as fast as
// it can and is killed with SIGKILL at random moments; every reopen must find at least what it reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 25;
constexpr std::uint32_t kSeed = 20261223;

fs::path MakeFolder() {
  const char* base = std::getenv("HG_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
                    (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

/// The child: counts on from what is stored, writing the string key first and the counter second, and
/// reports each number once both writes returned. Never returns.
[[noreturn]] void WriteForever(const fs::path& folder, int reportFd) {
  Log log;
  auto opened = SqliteSavedData::Open(folder, log);
  if (!dynamic_cast<SqliteSavedData*>(opened.get())) _exit(3);
  SavedData& store = *opened;
  for (std::int32_t n = store.GetInt("Counter") + 1;; ++n) {
    store.SetString("CounterText", std::to_string(n));
    store.SetInt("Counter", n);
    // Four bytes are below PIPE_BUF, so each report arrives whole.
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

/// A forked writer: killed and reaped however the test ends, so no zombie is left behind.
class Writer {
 public:
  explicit Writer(const fs::path& folder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      WriteForever(folder, fds[1]);
    }
    ::close(fds[1]);
    readFd_ = fds[0];
    if (pid_ < 0) Close();
  }
  ~Writer() {
    Kill();
    Close();
  }
  bool started() const { return pid_ > 0 && readFd_ >= 0; }

  /// Reads reports until `deadline`, or until the first report when `untilFirst` is set.
  void Read(std::chrono::steady_clock::time_point deadline, bool untilFirst = false) {
    while (readFd_ >= 0 && !(untilFirst && reports_ > 0)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return;
      pollfd p{readFd_, POLLIN, 0};
      int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return;
      if (!Drain()) return;
    }
  }

  /// Kills the child, reads what it reported before it died and reaps it. Returns its wait status.
  int Kill() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    while (readFd_ >= 0 && Drain()) {
    }
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status_;
  }

  /// The last number the child reported as written; 0 when none.
  std::int32_t last() const { return last_; }
  int reports() const { return reports_; }

 private:
  /// Reads what is there; false at the end of the pipe. Partial numbers wait for their other bytes.
  bool Drain() {
    char chunk[4096];
    ssize_t got = ::read(readFd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
      Close();
      return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(got));
    std::size_t whole = pending_.size() / sizeof(std::int32_t) * sizeof(std::int32_t);
    for (std::size_t at = 0; at < whole; at += sizeof(std::int32_t)) {
      std::memcpy(&last_, pending_.data() + at, sizeof last_);
      ++reports_;
    }
    pending_.erase(0, whole);
    return true;
  }
  void Close() {
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
  }

  pid_t pid_ = -1;
  int readFd_ = -1;
  int status_ = 0;
  std::string pending_;
  std::int32_t last_ = 0;
  int reports_ = 0;
};

TEST(StoreCrashTest, EveryReportedWriteSurvivesAKill) {
  const fs::path folder = MakeFolder();
  std::mt19937 random(kSeed);
  std::int32_t highest = 0;  // the highest number any child reported
  int killedWhileWriting = 0;

  for (int trial = 0; trial < kTrials; ++trial) {
    // Most kills land while the counter runs; every fifth one while the child is still opening the store.
    bool duringOpen = trial % 5 == 0;
    int delayMicros =
        duringOpen ? std::uniform_int_distribution(0, 3000)(random) : std::uniform_int_distribution(0, 150000)(random);
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", trial " + std::to_string(trial) + ", kill after " +
                 std::to_string(delayMicros) + " us" + (duringOpen ? " from the fork" : " of writing"));
    {
      Writer writer(folder);
      ASSERT_TRUE(writer.started()) << std::strerror(errno);
      auto now = std::chrono::steady_clock::now();
      if (!duringOpen) writer.Read(now + std::chrono::seconds(20), true);
      writer.Read(std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros));
      int status = writer.Kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer ended by itself (status " << status << ") before it was killed";
      if (!duringOpen) {
        ASSERT_GT(writer.reports(), 0) << "the writer never reported a write";
        ++killedWhileWriting;
      }
      if (writer.reports() > 0) {
        EXPECT_GT(writer.last(), highest) << "the counter went backwards across runs";
        highest = writer.last();
      }
    }

    Log log;
    log.SetRecording(true);
    auto store = SqliteSavedData::Open(folder, log);
    ASSERT_NE(dynamic_cast<SqliteSavedData*>(store.get()), nullptr) << "the store did not reopen";
    EXPECT_FALSE(log.Contains("unusable")) << "the store was quarantined after a kill";
    std::int32_t counter = store->GetInt("Counter");
    EXPECT_GE(counter, highest) << "a reported write was lost";
    // The text is written first, so it holds the counter or the number whose counter write was cut off.
    std::string text = store->GetString("CounterText");
    if (counter > 0) {
      EXPECT_TRUE(text == std::to_string(counter) || text == std::to_string(counter + 1))
          << "counter " << counter << " but text '" << text << "'";
    }
    highest = std::max(highest, counter);
  }
  EXPECT_GE(killedWhileWriting, kTrials / 2);
  RecordProperty("highestCounter", highest);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.db.corrupt-")) << entry.path();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(StoreBatchTest, AKillInsideABatchLeavesNoneOfItsWritesAndOneAfterItLeavesThemAll) {
  // A reward kept on disk, then granted and cleared in one batch; the child dies (no destructors, as under
  // a kill) inside the batch or just after it.
  for (const bool batchEnded : {false, true}) {
    SCOPED_TRACE(batchEnded ? "killed after the batch" : "killed inside the batch");
    const fs::path folder = MakeFolder();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log log;
      auto store = SqliteSavedData::Open(folder, log);
      store->SetString("Earned", "Coins");
      store->BeginBatch();
      store->SetInt("Coins", 500);
      store->DeleteKey("Earned");
      if (batchEnded) store->EndBatch();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Log log;
    auto store = SqliteSavedData::Open(folder, log);
    if (batchEnded) {
      EXPECT_EQ(store->GetInt("Coins"), 500);
      EXPECT_FALSE(store->HasKey("Earned"));
    } else {
      EXPECT_FALSE(store->HasKey("Coins")) << "half a batch reached the disk";
      EXPECT_EQ(store->GetString("Earned"), "Coins");
    }
    store.reset();
    fs::remove_all(folder);
  }
}

}  // namespace
