#include "engine/store/SqliteSavedData.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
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
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Retries of the disk from ordinary frames and writes while it refuses them: often enough that progress
// lands soon after space returns, rarely enough that a full disk costs nothing a player would notice.
constexpr auto kRetryEvery = std::chrono::milliseconds(250);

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
  // The log goes with the file when it holds something; the shared-memory index is only ever rebuilt
  // from the log, so it goes away, as does an empty log. Nothing empty is left behind as evidence.
  std::error_code ignored;
  const std::filesystem::path wal = path.string() + "-wal";
  if (std::filesystem::file_size(wal, ignored) > 0 && !ignored)
    std::filesystem::rename(wal, target.string() + "-wal", ignored);
  else
    std::filesystem::remove(wal, ignored);
  std::filesystem::remove(path.string() + "-shm", ignored);
  return target;
}

/// What a failed SQLite call means for the player's progress.
SaveProblem ProblemOf(int code, int systemErrno) {
  switch (code & 0xff) {
    case SQLITE_FULL: return SaveProblem::DiskFull;
    case SQLITE_IOERR: return SaveProblem::DiskError;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return SaveProblem::ReadOnly;
    case SQLITE_CANTOPEN:
      return systemErrno == EACCES || systemErrno == EROFS || systemErrno == EPERM ? SaveProblem::ReadOnly
                                                                                 : SaveProblem::Unavailable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SaveProblem::InUse;
    default: return SaveProblem::Unavailable;
  }
}

const char* VfsName(const SqliteStoreOptions& options) { return options.vfs.empty() ? nullptr : options.vfs.c_str(); }

// The game's connection and the worker's go through "unix-excl": the process holds the file locked once,
// and the log's index lives in the heap, so a write makes no locking system calls (a second process is
// kept out by the lock file anyway).
std::string WriterVfs(const SqliteStoreOptions& options) { return options.vfs.empty() ? "unix-excl" : options.vfs; }

}  // namespace

int SqliteSavedData::OnCommit(void* self, sqlite3*, const char*, int pages) {
  auto& hook = *static_cast<CommitHook*>(self);
  // A shorter log than last time: it started over after a checkpoint.
  if (pages < hook.last) hook.next = hook.every;
  hook.last = pages;
  // One request each time the log grows by `every` pages, not one a commit: while writes come faster
  // than the worker copies, the log cannot start over and would otherwise ask after every commit.
  if (!hook.worker) return SQLITE_OK;
  hook.worker->Wrote();
  if (pages >= hook.next) {
    hook.worker->Request();
    hook.next = pages + hook.every;
  }
  if (pages >= hook.urgent) hook.worker->RequestUrgent();
  return SQLITE_OK;
}

namespace {

}  // namespace

SqliteSavedData::SqliteSavedData(std::filesystem::path path, Log& log, SqliteStoreOptions options)
    : path_(std::move(path)), log_(log), options_(std::move(options)) {
  cache_.SetLog(&log_);
}

std::unique_ptr<SqliteSavedData> SqliteSavedData::Open(const std::filesystem::path& folder, Log& log,
                                                       SqliteStoreOptions options) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::unique_ptr<SqliteSavedData> store(new SqliteSavedData(folder / kFileName, log, std::move(options)));
  const std::string path = store->path_.string();
  if (!store->Lock()) {
    store->LoadReadOnly();
    return store;
  }
  std::string reason;
  int code = SQLITE_OK;
  if (store->Attach(reason, code)) return store;

  if (store->Damaged(code)) {
    std::filesystem::path aside = MoveAside(store->path_, error);
    if (error) {
      log.Error("saved data: " + path + " is unusable (" + reason + ") and could not be moved to " + aside.string() +
                ": " + error.message());
    } else {
      log.Error("saved data: " + path + " is unusable (" + reason + "); moved it to " + aside.string() +
                " and started a fresh store");
      if (store->Attach(reason, code)) return store;
    }
  }
  store->NoteProblem(ProblemOf(code, store->attachErrno_), reason);
  store->LoadReadOnly();
  return store;
}

bool SqliteSavedData::Lock() {
  const std::filesystem::path lockPath = path_.parent_path() / kLockName;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that cannot be written can still be locked (a read-only folder that already has one).
  int why = errno;
  if (fd < 0 && (why == EACCES || why == EROFS)) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    NoteProblem(why == EACCES || why == EROFS || why == EPERM ? SaveProblem::ReadOnly : SaveProblem::Unavailable,
                "cannot create " + lockPath.string() + ": " + std::strerror(why));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      NoteProblem(SaveProblem::InUse, path_.string() + " is in use by another copy of the game");
    else
      NoteProblem(SaveProblem::Unavailable, "cannot lock " + lockPath.string() + ": " + std::strerror(why));
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool SqliteSavedData::Attach(std::string& error, int& code) {
  Close();
  attachErrno_ = 0;
  // The connection belongs to the main thread alone: no mutex of SQLite's around each call.
  code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         WriterVfs(options_).c_str());
  auto fail = [&](int result) {
    code = result;
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    attachErrno_ = db_ ? sqlite3_system_errno(db_) : 0;
    Close();
    return false;
  };
  if (code != SQLITE_OK) return fail(code);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Close();
    code = SQLITE_READONLY;
    error = "the file is read-only";
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Only our own checkpoint worker shares the file (the lock file keeps other copies out); it never
  // holds what a write waits for for long.
  sqlite3_busy_timeout(db_, 100);
  // WAL with synchronous=NORMAL: a write that returned survives a crash of the game; only a power cut
  // may lose the last moments, never corrupt the file. The worker copies the log back into the
  // database, so no write of the game runs a checkpoint.
  // A new save gets 512-byte pages, the smallest: a write adds one page to the log, and the game's rows
  // are small, so the log grows an eighth as fast as with the default pages. (A save made earlier keeps
  // its pages; the setting only counts before the first table exists.)
  if (const int size = sqlite3_exec(db_, "PRAGMA page_size=512", nullptr, nullptr, nullptr); size != SQLITE_OK)
    return fail(size);
  std::string mode;
  int result = sqlite3_exec(
      db_, "PRAGMA journal_mode=WAL",
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, nullptr);
  if (result != SQLITE_OK) return fail(result);
  if (mode != "wal") {
    Close();
    code = SQLITE_CANTOPEN;
    error = "the database cannot use a write-ahead log (journal mode " + mode + ")";
    return false;
  }
  // The log starts over once the worker has copied all of it, and is written over from its beginning;
  // it is not cut back meanwhile, since cutting a long log short would stall the write that does it.
  for (const char* sql : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0", kSchema})
    if ((result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(result);
  if ((result = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
      (result = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr)) != SQLITE_OK)
    return fail(result);
  if ((result = LoadRows(db_)) != SQLITE_DONE) return fail(result);
  // A log that grows makes each append take fresh file pages (allocated, zeroed, reserved on disk, the
  // file's size changed), which slowed about one write in a hundred of a long burst several times
  // over. So the log's file is given room up front and kept when the store closes: appends overwrite
  // pages that are there, and only a new save pays for the room, once.
  int persist = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  ReserveLog();

  int pageSize = 0;
  sqlite3_exec(
      db_, "PRAGMA page_size",
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
      },
      &pageSize, nullptr);
  const auto urgentPages = static_cast<int>(std::min<std::int64_t>(
      std::numeric_limits<int>::max(), options_.urgentLogBytes / std::max(pageSize + 24, 512 + 24)));
  checkpointer_ = std::make_unique<CheckpointWorker>(
      path_.string(), WriterVfs(options_),
      [this](bool failed, const std::string& text) {
        // The log is safe to write from any thread.
        if (failed)
          log_.Warning("saved data: checkpoint of " + path_.string() + " failed: " + text);
        else
          log_.Info("saved data: " + text);
      },
      options_.checkpointQuiet);
  commitHook_ = {checkpointer_.get(), options_.checkpointPages, options_.checkpointPages, 0,
                 std::max(urgentPages, options_.checkpointPages)};
  sqlite3_wal_hook(db_, OnCommit, &commitHook_);
  return true;
}

void SqliteSavedData::ReserveLog() {
  sqlite3_file* log = nullptr;
  if (options_.logFileBytes <= 0 ||
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
    return;
  sqlite3_int64 size = 0;
  if (log->pMethods->xFileSize(log, &size) != SQLITE_OK) return;
  // Only past the file's end, while nothing else writes it (the worker starts after this). SQLite reads
  // a log up to its last valid frame, so zeros after it mean nothing, on a reopen nor after a crash.
  static const char kZeros[64 << 10] = {};
  for (; size < options_.logFileBytes; size += sizeof kZeros)
    if (log->pMethods->xWrite(log, kZeros, sizeof kZeros, size) != SQLITE_OK) return;
}

int SqliteSavedData::LoadRows(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  int result = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (result != SQLITE_OK) return result;
  while ((result = sqlite3_step(select)) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    // A pending key's newer value is the one in memory.
    if (!key || IsPending(key)) continue;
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
  sqlite3_finalize(select);
  return result;
}

bool SqliteSavedData::LoadReadOnly() {
  // Read-only first; a file whose write-ahead log cannot be opened either is read as it stands on disk.
  const std::string uris[] = {"file:" + path_.string(), "file:" + path_.string() + "?immutable=1"};
  for (const std::string& uri : uris) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, VfsName(options_));
    if (result == SQLITE_OK) result = LoadRows(db);
    sqlite3_close_v2(db);
    if (result == SQLITE_DONE) {
      log_.Warning("saved data: loaded the progress in " + path_.string() + " read-only");
      return true;
    }
  }
  return false;
}

bool SqliteSavedData::Damaged(int code) {
  if ((code & 0xff) == SQLITE_NOTADB) return true;
  if ((code & 0xff) != SQLITE_CORRUPT) return false;
  // SQLite said corrupt: a quick check on a connection of its own has the last word, so that one bad
  // read does not cost the player a save that is whole.
  sqlite3* db = nullptr;
  bool damaged = false;
  int result = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, VfsName(options_));
  if (result == SQLITE_OK) {
    std::string verdict;
    result = sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
          auto& text = *static_cast<std::string*>(out);
          if (!text.empty()) text += "; ";
          text += values[0] ? values[0] : "";
          return 0;
        },
        &verdict, nullptr);
    damaged = result == SQLITE_OK ? verdict != "ok"
                                  : (result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB;
  }
  sqlite3_close_v2(db);
  return damaged;
}

bool SqliteSavedData::Reattach() {
  if (lockFd_ < 0 && !Lock()) return false;
  std::string reason;
  int code = SQLITE_OK;
  if (Attach(reason, code)) return true;
  NoteProblem(ProblemOf(code, attachErrno_), reason);
  return false;
}

void SqliteSavedData::Close() {
  // The worker first: the last connection to close copies the log back (and keeps its file).
  checkpointer_.reset();
  commitHook_ = {};
  if (upsert_) sqlite3_finalize(upsert_);
  if (remove_) sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteSavedData::~SqliteSavedData() {
  if (!Flush(true))
    log_.Error("saved data: " + std::to_string(pending_.size()) + " changes never reached " + path_.string() + " (" +
               reason_ + ")");
  Close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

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

SaveStatus SqliteSavedData::Status() const { return {problem_, reason_, pending_.size()}; }

void SqliteSavedData::DeleteKey(std::string_view key) {
  if (frozen_ || !cache_.HasKey(key)) return;
  cache_.DeleteKey(key);
  Persist(key);
}

void SqliteSavedData::Write(std::string_view key, MemorySavedData::Value value) {
  if (frozen_) return;
  if (std::string problem = KeyProblem(key); !problem.empty()) {
    log_.Error("saved data: refused to write a key: " + problem);
    return;
  }
  // The cache changes even if the disk refuses the write, so the running game stays consistent.
  cache_.Put(key, std::move(value));
  Persist(key);
}

void SqliteSavedData::Persist(std::string_view key) {
  // Inside a batch the write waits with the others; the batch's end writes them all in one transaction.
  if (InBatch()) {
    pending_.emplace(key);
    return;
  }
  if (db_ && pending_.empty()) {
    const int result = WriteKey(key);
    if (result == SQLITE_DONE) return;
    pending_.emplace(key);
    lastTry_ = std::chrono::steady_clock::now();
    NoteProblem(ProblemOf(result, sqlite3_system_errno(db_)), sqlite3_errmsg(db_));
    return;
  }
  pending_.emplace(key);
  Flush(false);
}

int SqliteSavedData::WriteKey(std::string_view key) {
  const MemorySavedData::Value* found = cache_.Find(key);
  if (!found) {  // a deleted key
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int result = sqlite3_step(remove_);
    sqlite3_reset(remove_);
    sqlite3_clear_bindings(remove_);
    return result;
  }
  const MemorySavedData::Value& value = *found;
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
  const int result = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return result;
}

bool SqliteSavedData::WritePending() {
  int result = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto it = pending_.begin(); result == SQLITE_OK && it != pending_.end(); ++it)
    if ((result = WriteKey(*it)) == SQLITE_DONE) result = SQLITE_OK;
  if (result == SQLITE_OK) result = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) {
    const int systemErrno = sqlite3_system_errno(db_);
    const std::string message = sqlite3_errmsg(db_);
    // SQLite may have rolled the transaction back itself; whatever it did, nothing of it counts.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    NoteProblem(ProblemOf(result, systemErrno), message);
    return false;
  }
  pending_.clear();
  NoteSaved();
  return true;
}

void SqliteSavedData::CommitBatch() { Flush(true); }

bool SqliteSavedData::Flush(bool urgent) {
  if (pending_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!urgent && now - lastTry_ < kRetryEvery) return false;
  lastTry_ = now;
  if (!db_ && !Reattach()) return false;
  return WritePending();
}

void SqliteSavedData::NoteProblem(SaveProblem problem, const std::string& reason) {
  // One line each time the trouble changes, not one a write: a full disk would flood the log.
  if (problem != problem_)
    log_.Error("saved data: progress cannot be saved to " + path_.string() + " (" + reason +
               "); changes are held in memory and retried");
  problem_ = problem;
  reason_ = reason;
}

void SqliteSavedData::NoteSaved() {
  if (problem_ == SaveProblem::None) return;
  log_.Warning("saved data: the changes held in memory are on disk in " + path_.string() + " again");
  problem_ = SaveProblem::None;
  reason_.clear();
}

}  // namespace engine
