#pragma once
// The saved-data store: the player's progress as a flat map of string keys holding an int, a float or
// a string. Every write is durable once it returns, unless the disk refuses it: then it is held in memory
// as pending, the store says why, and it is retried until it lands.
#include <cstddef>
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

/// What keeps the store's writes from reaching the disk.
enum class SaveProblem {
  None,          // every write so far is on disk
  ReadOnly,      // the file or its folder cannot be written
  DiskFull,      // no space left
  DiskError,     // the disk reported an error
  InUse,         // another copy of the game holds the save
  Unavailable,   // the save could not be opened at all
};

/// The store's health, for the in-game notice, the dump and the executables' exit checks.
struct SaveStatus {
  SaveProblem problem = SaveProblem::None;
  /// The system's own words for the problem (a file name, "database or disk is full").
  std::string reason;
  /// Keys whose latest write has not reached the disk yet.
  std::size_t pending = 0;
};

/// Says in the player's words why progress cannot be saved; empty when it can.
std::string SaveProblemText(const SaveStatus& status);

/// Why a key cannot be stored (empty when it can): the database keeps keys as text, which ends at a NUL.
std::string KeyProblem(std::string_view key);

/// The store's eight operations. A key holds one value type; a read with another type gives the reader's
/// default. Keys are case-sensitive; a key with a NUL byte is refused with an error line.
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

  /// The store's health; a store in memory only is always healthy.
  virtual SaveStatus Status() const { return {}; }
  /// True when the key's latest write is held in memory only, waiting for the disk.
  virtual bool IsPending(std::string_view key) const {
    (void)key;
    return false;
  }
  /// Tries again to write what is pending. `urgent` (scene load, focus loss, exit) also retries a store
  /// that lost its file, which an ordinary frame does at most once a second. True when nothing is pending.
  virtual bool Flush(bool urgent = false) {
    (void)urgent;
    return true;
  }

  /// Writes made between BeginBatch and the matching EndBatch reach the disk together or not at all, in one
  /// transaction: a reward's grant and the clearing of its record, so a kill between them can neither lose
  /// the reward nor pay it twice. Batches nest; the outermost EndBatch writes. Reads see every write at once.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) CommitBatch();
  }
  /// A batch for the length of a scope.
  class Batch {
   public:
    explicit Batch(SavedData& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SavedData& store_;
  };

 protected:
  /// Writes what the batch held back; a store in memory only has nothing to do.
  virtual void CommitBatch() {}
  bool InBatch() const { return batchDepth_ > 0; }

  bool frozen_ = false;
  int batchDepth_ = 0;
};

}  // namespace engine
