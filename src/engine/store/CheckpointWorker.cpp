#include "engine/store/CheckpointWorker.h"

#include <sqlite3.h>

#include <chrono>

namespace engine {

CheckpointWorker::CheckpointWorker(std::string path, std::string vfs, Report report, std::chrono::milliseconds quiet)
    : path_(std::move(path)),
      vfs_(std::move(vfs)),
      report_(std::move(report)),
      quiet_(quiet),
      thread_([this] { Run(); }) {}

CheckpointWorker::~CheckpointWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CheckpointWorker::Request() {
  if (requested_.exchange(true)) return;
  // Taking the lock orders the flag before the worker's next look at it, so the wake-up is not lost.
  { std::lock_guard lock(mutex_); }
  wake_.notify_one();
}

void CheckpointWorker::RequestUrgent() {
  if (urgent_.exchange(true)) return;
  requested_.store(true);
  { std::lock_guard lock(mutex_); }
  wake_.notify_one();
}

bool CheckpointWorker::AwaitQuiet(std::unique_lock<std::mutex>& lock) {
  if (quiet_ <= std::chrono::milliseconds::zero()) return !stopping_;
  for (;;) {
    if (stopping_) return false;
    if (urgent_.load()) return true;
    const unsigned seen = writes_.load(std::memory_order_relaxed);
    wake_.wait_for(lock, quiet_, [this] { return stopping_ || urgent_.load(); });
    if (stopping_) return false;
    if (urgent_.load() || writes_.load(std::memory_order_relaxed) == seen) return true;
  }
}

void CheckpointWorker::Run() {
  // The log starts over only when a write begins with all of it copied back. Writes that came while a
  // checkpoint ran keep it from that, so a checkpoint that found new pages is followed by another a
  // little later: once writes pause, the last one leaves nothing behind and the log can start over.
  constexpr auto kFollowUp = std::chrono::milliseconds(50);
  bool followUp = false;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      auto ready = [this] { return stopping_ || requested_.load(); };
      if (followUp)
        wake_.wait_for(lock, kFollowUp, ready);
      else
        wake_.wait(lock, ready);
      if (!AwaitQuiet(lock)) break;
    }
    requested_.store(false);
    urgent_.store(false);
    followUp = Checkpoint();
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool CheckpointWorker::Connect() {
  if (db_) return true;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           vfs_.empty() ? nullptr : vfs_.c_str());
  // A read of the schema makes the connection look at the file and find it in WAL mode; until then a
  // checkpoint does nothing and says the log has -1 frames.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Failed(std::string("cannot open a connection of its own: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
  sqlite3_close_v2(db_);
  db_ = nullptr;
  return false;
}

void CheckpointWorker::Failed(const std::string& text) {
  if (!failing_) report_(true, text);
  failing_ = true;
}

bool CheckpointWorker::Checkpoint() {
  if (!Connect()) return false;
  int logFrames = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  // Busy means another checkpoint holds the log; the follow-up tries again.
  if (rc == SQLITE_BUSY) return true;
  if (rc != SQLITE_OK || logFrames < 0) {
    Failed(rc != SQLITE_OK ? sqlite3_errmsg(db_) : "the database is not in WAL mode");
    return false;
  }
  if (failing_) report_(false, "checkpoints work again");
  failing_ = false;
  completed_.fetch_add(1);
  // Pages copied this time (a log that started over since the last look counts from nothing).
  const bool copiedSomething = copied != lastCopied_;
  lastCopied_ = copied;
  return copiedSomething && copied > 0;
}

}  // namespace engine
