#include "platform/analytics/AnalyticsQueue.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/store/CheckpointWorker.h"

namespace platform {
namespace {

// As the store: the process holds the file locked once and the log's index lives in the heap, so an
// append makes no locking system calls. The checkpoint worker's connection, in this process, goes the
// same way; another process is kept out (the store's lock keeps out a second copy of the game anyway).
constexpr const char* kVfs = "unix-excl";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL)";
// The batch out at the endpoint, at most one row: its ids, so that a run killed while it was out sends
// the same batch again first, under the same id.
constexpr const char* kInFlightSchema =
    "CREATE TABLE IF NOT EXISTS inflight(only INTEGER PRIMARY KEY CHECK(only = 1), first INTEGER NOT NULL, "
    "last INTEGER NOT NULL)";

std::string Message(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& file, std::string& error,
                                                     std::int64_t capacity, Report report) {
  std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue());
  queue->capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
  const std::string path = file.empty() ? std::string(":memory:") : file.string();
  // The lock below serialises every statement, so the connection needs no mutex of its own.
  if (sqlite3_open_v2(path.c_str(), &queue->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      file.empty() ? nullptr : kVfs) != SQLITE_OK) {
    error = Message(queue->db_, "the analytics queue " + path + " cannot be opened");
    return nullptr;
  }
  sqlite3_busy_timeout(queue->db_, 100);
  // WAL with normal syncing: an append reaches the operating system at once (a killed game keeps it)
  // without waiting for the disk on every event. SQLite's own checkpoints are off: they would run inside
  // whichever append crossed the log's limit, on the main thread, and sync the disk there.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0",
                          kSchema, kInFlightSchema}) {
    if (sqlite3_exec(queue->db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = Message(queue->db_, "the analytics queue " + path + " cannot be set up");
      return nullptr;
    }
  }
  if (!queue->Prepare(error)) return nullptr;
  queue->rows_ = queue->Count();
  if (queue->rows_ < 0) {
    error = Message(queue->db_, "the analytics queue " + path + " cannot be read");
    return nullptr;
  }
  if (!file.empty()) {
    if (!report) report = [](bool, const std::string&) {};
    queue->checkpointer_ = std::make_unique<engine::CheckpointWorker>(
        path, kVfs, [report = std::move(report)](bool failed, const std::string& text) {
          report(failed, failed ? "checkpoint of the analytics queue failed: " + text : "analytics queue: " + text);
        });
    sqlite3_wal_hook(queue->db_, &AnalyticsQueue::OnCommit, queue.get());
  }
  return queue;
}

int AnalyticsQueue::OnCommit(void* self, sqlite3*, const char*, int pages) {
  // Runs inside a commit, so under the queue's lock. The log starts over (and shrinks) once a checkpoint
  // has copied all of it; otherwise one ask per kCheckpointPages of growth is enough, since the worker
  // goes on by itself while it finds pages to copy.
  auto& queue = *static_cast<AnalyticsQueue*>(self);
  queue.logPages_ = pages;
  if (pages < queue.askedAtPages_) queue.askedAtPages_ = 0;
  if (pages - queue.askedAtPages_ >= kCheckpointPages) {
    queue.askedAtPages_ = pages;
    queue.checkpointer_->Request();
  }
  return SQLITE_OK;
}

int AnalyticsQueue::logPages() {
  std::lock_guard lock(mutex_);
  return logPages_;
}

int AnalyticsQueue::checkpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

bool AnalyticsQueue::Prepare(std::string& error) {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"INSERT INTO events(body) VALUES(?1)", &insert_},
      {"SELECT id, body FROM events WHERE id > ?1 ORDER BY id LIMIT ?2", &peek_},
      {"DELETE FROM events WHERE id <= ?1", &remove_},
      {"SELECT id, body FROM events WHERE id BETWEEN ?1 AND ?2 ORDER BY id", &range_},
      {"INSERT OR REPLACE INTO inflight(only, first, last) VALUES(1, ?1, ?2)", &markInFlight_},
      {"DELETE FROM inflight WHERE last <= ?1", &clearInFlight_},
      {"SELECT first, last FROM inflight", &readInFlight_},
  };
  for (const auto& [sql, statement] : statements)
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      error = Message(db_, "the analytics queue cannot prepare its statements");
      return false;
    }
  return true;
}

AnalyticsQueue::~AnalyticsQueue() {
  // The worker first: a checkpoint under way ends, and the game's connection is the last to close.
  checkpointer_.reset();
  for (sqlite3_stmt* s : {insert_, peek_, remove_, range_, markInFlight_, clearInFlight_, readInFlight_})
    sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool AnalyticsQueue::Append(const AnalyticsEvent& event, std::int64_t timeMs) {
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParam& p : event.params) params.push_back({p.name, p.value});
  // Invalid UTF-8 in a value is replaced rather than thrown on: an event is never refused for its text.
  const std::string body = nlohmann::json{{"name", event.name}, {"params", std::move(params)}, {"time", timeMs}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  sqlite3_bind_text(insert_, 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (code != SQLITE_DONE) {
    lastError_ = Message(db_, "an analytics event cannot be queued");
    return false;
  }
  // The rows are counted here rather than by the database: counting them there on the main thread took
  // longer than the appends themselves. Past the capacity by a margin, the oldest go in one delete.
  if (++rows_ >= capacity_ + kTrimMargin) TrimLocked();
  return true;
}

void AnalyticsQueue::TrimLocked() {
  // Ids only grow, and rows leave from the oldest: the newest `capacity_` rows are those above this id.
  const std::int64_t keepAbove = sqlite3_last_insert_rowid(db_) - capacity_;
  const std::string sql = "DELETE FROM events WHERE id <= " + std::to_string(keepAbove);
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return;
  const std::int64_t gone = sqlite3_changes64(db_);
  rows_ -= gone;
  dropped_ += gone;
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::PeekRange(std::int64_t first, std::int64_t last) {
  std::vector<Row> rows;
  std::lock_guard lock(mutex_);
  sqlite3_bind_int64(range_, 1, first);
  sqlite3_bind_int64(range_, 2, last);
  while (sqlite3_step(range_) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(range_, 1));
    rows.push_back({sqlite3_column_int64(range_, 0), text ? std::string(text) : std::string()});
  }
  sqlite3_reset(range_);
  return rows;
}

bool AnalyticsQueue::MarkInFlight(std::int64_t first, std::int64_t last) {
  std::lock_guard lock(mutex_);
  sqlite3_bind_int64(markInFlight_, 1, first);
  sqlite3_bind_int64(markInFlight_, 2, last);
  const int code = sqlite3_step(markInFlight_);
  sqlite3_reset(markInFlight_);
  if (code != SQLITE_DONE) {
    lastError_ = Message(db_, "the batch under way cannot be noted");
    return false;
  }
  return true;
}

std::optional<std::pair<std::int64_t, std::int64_t>> AnalyticsQueue::InFlight() {
  std::lock_guard lock(mutex_);
  std::optional<std::pair<std::int64_t, std::int64_t>> range;
  if (sqlite3_step(readInFlight_) == SQLITE_ROW)
    range.emplace(sqlite3_column_int64(readInFlight_, 0), sqlite3_column_int64(readInFlight_, 1));
  sqlite3_reset(readInFlight_);
  return range;
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::Peek(std::int64_t afterId, int max) {
  std::vector<Row> rows;
  std::lock_guard lock(mutex_);
  sqlite3_bind_int64(peek_, 1, afterId);
  sqlite3_bind_int(peek_, 2, max);
  while (sqlite3_step(peek_) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(peek_, 1));
    rows.push_back({sqlite3_column_int64(peek_, 0), text ? std::string(text) : std::string()});
  }
  sqlite3_reset(peek_);
  return rows;
}

bool AnalyticsQueue::RemoveThrough(std::int64_t lastId) {
  std::lock_guard lock(mutex_);
  sqlite3_bind_int64(remove_, 1, lastId);
  int code = sqlite3_step(remove_);
  if (code == SQLITE_DONE) rows_ -= sqlite3_changes64(db_);
  sqlite3_reset(remove_);
  // The batch is no longer out. Should this fail, the next run finds a batch whose rows are gone, and
  // drops the note.
  if (code == SQLITE_DONE) {
    sqlite3_bind_int64(clearInFlight_, 1, lastId);
    code = sqlite3_step(clearInFlight_);
    sqlite3_reset(clearInFlight_);
  }
  if (code != SQLITE_DONE) {
    lastError_ = Message(db_, "sent analytics events cannot be removed");
    return false;
  }
  return true;
}

std::int64_t AnalyticsQueue::Count() {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* count = nullptr;
  std::int64_t rows = -1;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    rows = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  return rows;
}

std::int64_t AnalyticsQueue::dropped() {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::string AnalyticsQueue::lastError() {
  std::lock_guard lock(mutex_);
  return lastError_;
}

}  // namespace platform
