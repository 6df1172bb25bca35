#pragma once
// Copies the store's write-ahead log back into the database on a thread of its own, through a
// connection of its own, so that no write of the game waits for that copy and its disk syncs.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

/// The store's checkpointer: the game's connection asks (cheaply, after a commit), the worker copies.
/// It touches only its own connection; what it has to say goes out through `report`, on its thread.
class CheckpointWorker {
 public:
  /// Called on the worker thread with a line for the log: the first failure, then the recovery.
  using Report = std::function<void(bool failed, const std::string& text)>;

  /// With a `quiet` time, a requested checkpoint waits until no write was noted (Wrote) for that long,
  /// or until RequestUrgent: a checkpoint's syncs slow the writes they overlap, so a burst of writes
  /// is left alone and the log is copied in the pause after it. Without one, it runs at once.
  CheckpointWorker(std::string path, std::string vfs, Report report,
                   std::chrono::milliseconds quiet = std::chrono::milliseconds::zero());
  /// Stops the thread and closes its connection; a checkpoint under way finishes first.
  ~CheckpointWorker();
  CheckpointWorker(const CheckpointWorker&) = delete;
  CheckpointWorker& operator=(const CheckpointWorker&) = delete;

  /// Asks for a checkpoint. Costs an atomic exchange when one is already asked for.
  void Request();
  /// Asks for a checkpoint that does not wait for writes to pause (the log is long enough).
  void RequestUrgent();
  /// Notes a write, which puts off a checkpoint waiting for quiet. One relaxed atomic increment.
  void Wrote() { writes_.fetch_add(1, std::memory_order_relaxed); }
  /// Checkpoints that ran to the end (tests).
  int completed() const { return completed_.load(); }

 private:
  void Run();
  /// With a quiet time: waits until writes pause, an urgent request comes or the worker stops; false
  /// when it stops. Called with `lock` held.
  bool AwaitQuiet(std::unique_lock<std::mutex>& lock);
  /// One passive checkpoint: it never waits for the game's writes, nor they for it. True when another
  /// should follow (it copied pages, so more may have come meanwhile).
  bool Checkpoint();
  /// Opens the worker's connection when it has none; false (reported) when it cannot.
  bool Connect();
  /// Reports the first of a run of failures.
  void Failed(const std::string& text);

  const std::string path_;
  const std::string vfs_;
  const Report report_;
  const std::chrono::milliseconds quiet_;
  sqlite3* db_ = nullptr;  // opened, used and closed on the worker thread only
  bool failing_ = false;          // worker thread only
  int lastCopied_ = 0;            // worker thread only: the log's copied pages at the last checkpoint
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> urgent_{false};
  std::atomic<unsigned> writes_{0};
  bool stopping_ = false;  // guarded by mutex_
  std::atomic<int> completed_{0};
  std::thread thread_;
};

}  // namespace engine
