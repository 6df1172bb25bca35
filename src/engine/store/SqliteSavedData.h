#pragma once
// The store on disk: one SQLite database in write-ahead-log mode. Every write is one prepared upsert
// that is durable against a crash of the game once it returns; reads come from an in-memory copy.
// The file is locked by the one process that opened it until it closes it.
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/MemorySavedData.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSavedData : public SavedData {
 public:
  static constexpr const char* kFileName = "prefs.db";

  /// Opens (or creates) folder/prefs.db. A file that cannot be opened as our database is moved aside
  /// as prefs.db.corrupt-YYYYMMDD-HHMMSS, with a log line naming both paths, and a fresh one is made.
  /// When even a fresh database cannot be made the game runs on a memory store, with an error line;
  /// so does a second store on the same folder while the first is open (the file is left alone).
  static std::unique_ptr<SavedData> Open(const std::filesystem::path& folder, Log& log);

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

  const std::filesystem::path& path() const { return path_; }

 private:
  SqliteSavedData(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}
  /// Opens the file, sets it up and loads every row; false (with the reason) when it is not usable.
  bool Connect(std::string& error);
  void Close();
  /// The database's last error message; notes whether it means another open store holds the file.
  std::string Failure();
  void Write(std::string_view key, const MemorySavedData::Value& value);

  std::filesystem::path path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  MemorySavedData cache_;
  bool reportedWriteError_ = false;
  bool busy_ = false;  // the last Connect failed because another open store holds the file
};

}  // namespace engine
