#pragma once
// The in-memory store: the same semantics as the database, nothing kept after exit. Tests use it,
// and the SQLite store keeps one as its read cache.
#include <map>
#include <variant>

#include "engine/store/SavedData.h"

namespace engine {

class Log;

class MemorySavedData : public SavedData {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  std::vector<SavedEntry> Entries() const override;

  /// Stores a value whatever the frozen flag says (loading the cache from disk).
  void Put(std::string_view key, Value value);
  /// The value of a key; null when missing.
  const Value* Find(std::string_view key) const;
  /// Sends refused keys' error lines here (none when unset).
  void SetLog(Log* log) { log_ = log; }

 private:
  bool Accepts(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
  Log* log_ = nullptr;
};

}  // namespace engine
