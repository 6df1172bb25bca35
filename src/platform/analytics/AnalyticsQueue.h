#pragma once
// The durable queue of analytics events not yet sent: one SQLite database under analytics/ of the app
// folder (in memory when no file is given). The main thread appends, the uploader's thread reads a batch
// and removes it once the endpoint has taken it; one connection, held under a lock for each short
// statement, never across a network call. The write-ahead log is copied back into the database by a
// checkpoint worker on a connection and thread of its own, never by an append: copying syncs the disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class CheckpointWorker;
}

namespace platform {

class AnalyticsQueue {
 public:
  /// Events kept at most; past it the oldest are dropped (an uploader that is off never empties it).
  static constexpr std::int64_t kDefaultCapacity = 20000;

  /// The log grows by about this many pages between two asks for a checkpoint.
  static constexpr int kCheckpointPages = 256;

  /// Called on the checkpoint worker's thread with a line for the log: its first failure, then the recovery.
  using Report = std::function<void(bool failed, const std::string& text)>;

  /// Opens (creating) the database; an empty path keeps the queue in memory. Null with a one-line reason.
  static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& file, std::string& error,
                                              std::int64_t capacity = kDefaultCapacity, Report report = {});
  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  /// Stores the event; false (with the reason in lastError) when the database refuses it.
  bool Append(const AnalyticsEvent& event, std::int64_t timeMs);

  struct Row {
    std::int64_t id;
    std::string body;  // the event as a JSON object: {"name":..,"params":[[n,v],..],"time":ms}
  };
  /// Up to `max` rows with ids above `afterId`, oldest first.
  std::vector<Row> Peek(std::int64_t afterId, int max);
  /// The rows with ids from `first` to `last`, oldest first (those of a batch sent before).
  std::vector<Row> PeekRange(std::int64_t first, std::int64_t last);
  /// Removes every row up to and including `lastId`, and the note of a batch out that ends there or before.
  bool RemoveThrough(std::int64_t lastId);
  /// Notes the batch out at the endpoint (its first and last ids), kept across runs until it is removed.
  bool MarkInFlight(std::int64_t first, std::int64_t last);
  /// The batch noted as out, if any.
  std::optional<std::pair<std::int64_t, std::int64_t>> InFlight();
  std::int64_t Count();
  /// Events dropped because the queue was full, since it was opened.
  std::int64_t dropped();
  std::string lastError();
  /// Checkpoints the worker has finished (none for a queue in memory); for tests.
  int checkpoints() const;
  /// The write-ahead log's length in pages after the latest append or removal (0 in memory); for tests.
  int logPages();

 private:
  AnalyticsQueue() = default;
  bool Prepare(std::string& error);
  void TrimLocked();
  /// SQLite's hook after each commit, with the log's size in pages: asks the worker for a checkpoint.
  static int OnCommit(void* self, sqlite3* db, const char* name, int pages);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* peek_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* range_ = nullptr;
  sqlite3_stmt* markInFlight_ = nullptr;
  sqlite3_stmt* clearInFlight_ = nullptr;
  sqlite3_stmt* readInFlight_ = nullptr;
  std::int64_t capacity_ = kDefaultCapacity;
  /// How far past its capacity the queue may grow before the oldest rows are deleted in one go.
  static constexpr std::int64_t kTrimMargin = 256;
  std::int64_t rows_ = 0;  // rows in the table, kept by the appends and removals; under mutex_
  std::int64_t dropped_ = 0;
  std::string lastError_;
  std::unique_ptr<engine::CheckpointWorker> checkpointer_;
  // The hook runs inside a commit, so under mutex_.
  int askedAtPages_ = 0;  // the log's length at the last ask for a checkpoint
  int logPages_ = 0;      // the log's length after the latest commit
};

}  // namespace platform
