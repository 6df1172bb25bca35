#pragma once
// The saved-data store: the player's progress as a flat map of string keys holding an int, a float or
// a string. Every write is durable once it returns; there is no flush.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SavedType { Int = 0, Float = 1, String = 2 };

/// One stored key with its value, as the dump and the tests see it.
struct SavedEntry {
  std::string key;
  SavedType type;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

/// The store's eight operations. A key holds one value type; a read with another type gives the
/// reader's default. Keys are case-sensitive.
class SavedData {
 public:
  virtual ~SavedData() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  /// Removes the key and its value (nothing when it is not stored, or while frozen).
  virtual void DeleteKey(std::string_view key) = 0;

  /// Every key, sorted by name (for the automation dump and tests).
  virtual std::vector<SavedEntry> Entries() const = 0;

  /// When frozen, writes are dropped (with no error): the automation runner freezes the store after a
  /// script error so that nothing more is written.
  void SetFrozen(bool frozen) { frozen_ = frozen; }
  bool Frozen() const { return frozen_; }

 protected:
  bool frozen_ = false;
};

}  // namespace engine
