#pragma once
// The durable queue of analytics events not yet sent: one SQLite database under analytics/ of the app
// folder (in memory when no file is given). The main thread appends, the uploader's thread reads a batch
// and removes it once the endpoint has taken it; one connection, held under a lock for each short
// statement, never across a network call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class AnalyticsQueue {
 public:
  /// Events kept at most; past it the oldest are dropped (an uploader that is off never empties it).
  static constexpr std::int64_t kDefaultCapacity = 20000;

  /// Opens (creating) the database; an empty path keeps the queue in memory. Null with a one-line reason.
  static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& file, std::string& error,
                                              std::int64_t capacity = kDefaultCapacity);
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
  /// Removes every row up to and including `lastId`.
  bool RemoveThrough(std::int64_t lastId);
  std::int64_t Count();
  /// Events dropped because the queue was full, since it was opened.
  std::int64_t dropped();
  std::string lastError();

 private:
  AnalyticsQueue() = default;
  bool Prepare(std::string& error);
  void TrimLocked();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* peek_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::int64_t capacity_ = kDefaultCapacity;
  std::int64_t appendsSinceTrim_ = 0;
  std::int64_t dropped_ = 0;
  std::string lastError_;
};

}  // namespace platform
