#pragma once
// The store on disk: one SQLite database in write-ahead-log mode. Every write is one prepared upsert
// that is durable against a crash of the game once it returns; reads come from an in-memory copy.
// A write the disk refuses stays pending in memory and is retried until it lands. One copy of the game
// owns the save: a lock file next to the database keeps a second one out. The log is copied back into
// the database by a worker thread once writes pause, so no write waits for that copy nor runs beside
// its syncs; the log's file is given its room once and kept, so a burst of writes does not grow it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/CheckpointWorker.h"
#include "engine/store/MemorySavedData.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// How a store is opened.
struct SqliteStoreOptions {
  /// The SQLite VFS to open the files through; empty: the default one (tests pick one that injects faults).
  std::string vfs;
  /// Pages in the write-ahead log after which the worker checkpoints.
  int checkpointPages = 256;
  /// How long writes must pause before the worker checkpoints: a checkpoint's syncs slow the writes
  /// they overlap, so a burst of writes goes by first. Zero: at once.
  std::chrono::milliseconds checkpointQuiet{20};
  /// Log size past which the worker checkpoints without waiting for a pause.
  std::int64_t urgentLogBytes = 32 << 20;
  /// Size the log's file is given up front (kept between runs); 0: it grows as the log does.
  std::int64_t logFileBytes = 12 << 20;
};

class SqliteSavedData : public SavedData {
 public:
  static constexpr const char* kFileName = "prefs.db";
  /// Held locked (flock) by the copy of the game that owns the save.
  static constexpr const char* kLockName = "prefs.lock";

  /// Opens (or creates) folder/prefs.db. Only a file SQLite reports as not a database, or as corrupt
  /// when an integrity check agrees, is moved aside as prefs.db.corrupt-YYYYMMDD-HHMMSS (with a log line
  /// naming both paths) and replaced by a fresh one. Any other trouble (a read-only file or folder, a full
  /// disk, an I/O error, another copy holding the lock) leaves the file alone: what can be read is
  /// loaded, writes are kept pending, and Status() says why.
  static std::unique_ptr<SqliteSavedData> Open(const std::filesystem::path& folder, Log& log,
                                               SqliteStoreOptions options = {});

  /// Writes what is pending one last time (and says so when it cannot).
  ~SqliteSavedData() override;
  SqliteSavedData(const SqliteSavedData&) = delete;
  SqliteSavedData& operator=(const SqliteSavedData&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  std::vector<SavedEntry> Entries() const override;

  SaveStatus Status() const override;
  bool IsPending(std::string_view key) const override { return pending_.find(key) != pending_.end(); }
  bool Flush(bool urgent = false) override;

  const std::filesystem::path& path() const { return path_; }
  /// The checkpoint worker, while the store has a writable connection (tests).
  const CheckpointWorker* checkpointer() const { return checkpointer_.get(); }
  /// The log's length in pages after the last write: small again once the log has started over (tests).
  int logPages() const { return commitHook_.last; }

 private:
  SqliteSavedData(std::filesystem::path path, Log& log, SqliteStoreOptions options);

  static int OnCommit(void* self, sqlite3* db, const char* name, int pages);
  /// Takes the save's lock; false when another copy holds it or it cannot be made.
  bool Lock();
  /// Opens the database for writing and loads every row that is not pending. On failure `code` is
  /// SQLite's result code, `error` its message and attachErrno_ the system's error; nothing is left open.
  bool Attach(std::string& error, int& code);
  /// Makes the log's file options_.logFileBytes long with zeros past what SQLite wrote, before any
  /// other write can come; a refusal (a full disk) leaves it as it is.
  void ReserveLog();
  /// Loads what can be read from a file that cannot be written; false when nothing could be read.
  bool LoadReadOnly();
  /// Reads every row of `db` into the cache, skipping pending keys; SQLite's result code.
  int LoadRows(sqlite3* db);
  /// True when SQLite's verdict on the file is that it is damaged, confirmed by a check where it can be.
  bool Damaged(int code);
  /// Tries the disk again: the lock, then a writable connection.
  bool Reattach();
  void Close();
  void Write(std::string_view key, MemorySavedData::Value value);
  /// Takes a key's cached value (or its absence, after a delete) to the disk, or holds it pending.
  void Persist(std::string_view key);
  void CommitBatch() override;
  /// Binds and runs the upsert of one key's cached value, or its delete when it has none; SQLite's
  /// result code.
  int WriteKey(std::string_view key);
  /// Writes every pending key in one transaction; true when they all landed.
  bool WritePending();
  /// Writes cannot reach the disk for this reason: say so when the trouble is new.
  void NoteProblem(SaveProblem problem, const std::string& reason);
  /// The trouble is over: everything pending is on disk.
  void NoteSaved();

  std::filesystem::path path_;
  Log& log_;
  SqliteStoreOptions options_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;  // a writable connection, or null
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::unique_ptr<CheckpointWorker> checkpointer_;
  /// What the commit hook sees: the worker, how many pages of log between requests, and the log's size at
  /// which the next request goes out.
  struct CommitHook {
    CheckpointWorker* worker = nullptr;
    int every = 0;
    int next = 0;
    int last = 0;
    int urgent = 0;  // log pages past which the request does not wait for a pause
  };
  CommitHook commitHook_{};
  int attachErrno_ = 0;                             // the system's error behind the last failed Attach
  MemorySavedData cache_;
  std::set<std::string, std::less<>> pending_;
  SaveProblem problem_ = SaveProblem::None;
  std::string reason_;
  std::chrono::steady_clock::time_point lastTry_{};
};

}  // namespace engine
