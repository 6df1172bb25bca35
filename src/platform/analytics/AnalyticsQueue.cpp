#include "platform/analytics/AnalyticsQueue.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL)";

std::string Message(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& file, std::string& error,
                                                     std::int64_t capacity) {
  std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue());
  queue->capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
  const std::string path = file.empty() ? std::string(":memory:") : file.string();
  // The lock below serialises every statement, so the connection needs no mutex of its own.
  if (sqlite3_open_v2(path.c_str(), &queue->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = Message(queue->db_, "the analytics queue " + path + " cannot be opened");
    return nullptr;
  }
  sqlite3_busy_timeout(queue->db_, 100);
  // WAL with normal syncing: an append reaches the operating system at once (a killed game keeps it)
  // without waiting for the disk on every event.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
    if (sqlite3_exec(queue->db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = Message(queue->db_, "the analytics queue " + path + " cannot be set up");
      return nullptr;
    }
  }
  if (!queue->Prepare(error)) return nullptr;
  return queue;
}

bool AnalyticsQueue::Prepare(std::string& error) {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"INSERT INTO events(body) VALUES(?1)", &insert_},
      {"SELECT id, body FROM events WHERE id > ?1 ORDER BY id LIMIT ?2", &peek_},
      {"DELETE FROM events WHERE id <= ?1", &remove_},
  };
  for (const auto& [sql, statement] : statements)
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      error = Message(db_, "the analytics queue cannot prepare its statements");
      return false;
    }
  return true;
}

AnalyticsQueue::~AnalyticsQueue() {
  for (sqlite3_stmt* s : {insert_, peek_, remove_}) sqlite3_finalize(s);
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
  if (++appendsSinceTrim_ >= 256) TrimLocked();
  return true;
}

void AnalyticsQueue::TrimLocked() {
  appendsSinceTrim_ = 0;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT count(*), max(id) FROM events", -1, &count, nullptr) != SQLITE_OK) return;
  std::int64_t rows = 0, maxId = 0;
  if (sqlite3_step(count) == SQLITE_ROW) {
    rows = sqlite3_column_int64(count, 0);
    maxId = sqlite3_column_int64(count, 1);
  }
  sqlite3_finalize(count);
  if (rows <= capacity_) return;
  const std::int64_t excess = rows - capacity_;
  const std::string sql = "DELETE FROM events WHERE id <= " + std::to_string(maxId - capacity_);
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) dropped_ += excess;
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
  const int code = sqlite3_step(remove_);
  sqlite3_reset(remove_);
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
