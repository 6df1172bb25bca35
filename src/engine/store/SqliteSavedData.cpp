#include "engine/store/SqliteSavedData.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// One row a key; `type` tells which of the three value types the key holds.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// Moves the database and its side files out of the way; returns the new path of the database.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::error_code& error) {
  std::string base = path.string() + ".corrupt-" + Timestamp();
  std::filesystem::path target = base;
  for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(path, target, error);
  if (error) return target;
  for (const char* side : {"-wal", "-shm"}) {
    std::filesystem::path from = path.string() + side;
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, target.string() + side, ignored);
  }
  return target;
}

}  // namespace

std::unique_ptr<SavedData> SqliteSavedData::Open(const std::filesystem::path& folder, Log& log) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::path path = folder / kFileName;
  std::unique_ptr<SqliteSavedData> store(new SqliteSavedData(path, log));
  std::string reason;
  if (store->Connect(reason)) return store;
  if (store->busy_) {
    // Another open store (another copy of the game?) holds the file: it is healthy, so it stays.
    log.Error("saved data: " + path.string() + " is in use by another open store (" + reason +
              "); progress of this run will not be kept");
    return std::make_unique<MemorySavedData>();
  }

  if (std::filesystem::exists(path, error)) {
    std::filesystem::path aside = MoveAside(path, error);
    if (error) {
      log.Error("saved data: " + path.string() + " is unusable (" + reason + ") and could not be moved to " +
                aside.string() + ": " + error.message());
    } else {
      log.Error("saved data: " + path.string() + " is unusable (" + reason + "); moved it to " + aside.string() +
                " and started a fresh store");
      std::string again;
      if (store->Connect(again)) return store;
      reason = again;
    }
  }
  log.Error("saved data: cannot create " + path.string() + " (" + reason + "); progress of this run will not be kept");
  return std::make_unique<MemorySavedData>();
}

bool SqliteSavedData::Connect(std::string& error) {
  Close();
  busy_ = false;
  cache_ = MemorySavedData();
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL with synchronous=NORMAL: a write that returned survives a crash of the game; only a power cut
  // may lose the last moments, never corrupt the file. One process holds the file for its whole run,
  // which spares every write its lock calls (they were most of its cost).
  for (const char* sql :
       {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = Failure();
      Close();
      return false;
    }
  }
  if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
    error = Failure();
    Close();
    return false;
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
    error = Failure();
    Close();
    return false;
  }
  int step;
  while ((step = sqlite3_step(select)) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!key) continue;
    switch (sqlite3_column_int(select, 1)) {
      case static_cast<int>(SavedType::Int):
        cache_.Put(key, static_cast<std::int32_t>(sqlite3_column_int64(select, 2)));
        break;
      case static_cast<int>(SavedType::Float):
        // NaN is kept as text: SQLite turns a NaN real into NULL.
        cache_.Put(key, sqlite3_column_type(select, 2) == SQLITE_TEXT
                            ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(sqlite3_column_double(select, 2)));
        break;
      case static_cast<int>(SavedType::String): {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        cache_.Put(key, std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
        break;
      }
      default: log_.Warning("saved data: key '" + std::string(key) + "' has an unknown type; ignored");
    }
  }
  if (step != SQLITE_DONE) error = Failure();
  sqlite3_finalize(select);
  if (step != SQLITE_DONE) {
    Close();
    return false;
  }
  return true;
}

std::string SqliteSavedData::Failure() {
  int code = sqlite3_errcode(db_) & 0xff;
  busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  return sqlite3_errmsg(db_);
}

void SqliteSavedData::Close() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteSavedData::~SqliteSavedData() { Close(); }

std::int32_t SqliteSavedData::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}
float SqliteSavedData::GetFloat(std::string_view key, float defaultValue) const {
  return cache_.GetFloat(key, defaultValue);
}
std::string SqliteSavedData::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}
bool SqliteSavedData::HasKey(std::string_view key) const { return cache_.HasKey(key); }
std::vector<SavedEntry> SqliteSavedData::Entries() const { return cache_.Entries(); }

void SqliteSavedData::SetInt(std::string_view key, std::int32_t value) { Write(key, value); }
void SqliteSavedData::SetFloat(std::string_view key, float value) { Write(key, value); }
void SqliteSavedData::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void SqliteSavedData::DeleteKey(std::string_view key) {
  if (frozen_ || !cache_.HasKey(key)) return;
  cache_.DeleteKey(key);
  // Deletes are rare (scripts and tests), so the statement is prepared each time.
  sqlite3_stmt* remove = nullptr;
  int result = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
  if (result == SQLITE_OK) {
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    result = sqlite3_step(remove);
  }
  sqlite3_finalize(remove);
  if (result != SQLITE_DONE)
    log_.Error("saved data: deleting '" + std::string(key) + "' from " + path_.string() + " failed: " + sqlite3_errmsg(db_));
}

void SqliteSavedData::Write(std::string_view key, const MemorySavedData::Value& value) {
  if (frozen_) return;
  // The cache changes even if the disk write fails, so the running game stays consistent.
  cache_.Put(key, value);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int(upsert_, 3, *i);
  if (const auto* f = std::get_if<float>(&value)) {
    if (std::isnan(*f))
      sqlite3_bind_text(upsert_, 3, "NaN", 3, SQLITE_STATIC);
    else
      sqlite3_bind_double(upsert_, 3, *f);
  }
  if (const auto* s = std::get_if<std::string>(&value))
    sqlite3_bind_text(upsert_, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
  int result = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (result != SQLITE_DONE && !reportedWriteError_) {
    // One line, not one a frame: a full disk would otherwise flood the log.
    reportedWriteError_ = true;
    log_.Error("saved data: writing '" + std::string(key) + "' to " + path_.string() +
               " failed: " + sqlite3_errmsg(db_));
  } else if (result == SQLITE_DONE) {
    reportedWriteError_ = false;
  }
}

}  // namespace engine
