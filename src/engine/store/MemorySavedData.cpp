/*
 * Keeps saved values in a sorted map of typed variants. The setters pass through Accepts, which
 * drops writes while frozen and refuses bad keys, and then Put, which checks neither. A typed read
 * of a missing key, or of one stored with another type, gives the caller's default.
 */
#include "engine/store/MemorySavedData.h"

#include "engine/core/Log.h"

namespace engine {


namespace {

// D is separate from T so that a string_view default becomes a string only when it is returned.
template <class T, class D>
T Read(const std::map<std::string, MemorySavedData::Value, std::less<>>& values, std::string_view key, D defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return T(defaultValue);
  // No conversion between types: after SetInt("a", 1), GetFloat("a", 2.5f) gives 2.5.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return T(defaultValue);  // stored with another type
}

}  // namespace

std::int32_t MemorySavedData::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return Read<std::int32_t>(values_, key, defaultValue);
}

float MemorySavedData::GetFloat(std::string_view key, float defaultValue) const {
  return Read<float>(values_, key, defaultValue);
}

std::string MemorySavedData::GetString(std::string_view key, std::string_view defaultValue) const {
  return Read<std::string>(values_, key, defaultValue);
}

bool MemorySavedData::Accepts(std::string_view key) const {
  // Tested before the key, so a frozen store logs nothing, even for a bad key.
  if (frozen_) return false;
  std::string problem = KeyProblem(key);
  if (problem.empty()) return true;
  if (log_) log_->Error("saved data: refused to write a key: " + problem);
  return false;
}

void MemorySavedData::SetInt(std::string_view key, std::int32_t value) {
  if (Accepts(key)) Put(key, value);
}

void MemorySavedData::SetFloat(std::string_view key, float value) {
  if (Accepts(key)) Put(key, value);
}

void MemorySavedData::SetString(std::string_view key, std::string_view value) {
  if (Accepts(key)) Put(key, std::string(value));
}

const MemorySavedData::Value* MemorySavedData::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool MemorySavedData::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySavedData::DeleteKey(std::string_view key) {
  if (frozen_) return;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemorySavedData::Put(std::string_view key, Value value) {
  // Looking up by view first means an overwrite builds no key string. The new value may have
  // another type than the old one.
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

std::vector<SavedEntry> MemorySavedData::Entries() const {
  std::vector<SavedEntry> entries;
  entries.reserve(values_.size());
  // The map's order is what makes the result sorted by key.
  for (const auto& [key, value] : values_) {
    SavedEntry entry;
    entry.key = key;
    // Relies on the variant's alternatives standing in the order of SavedType: int 0, float 1,
    // string 2. Reordering either one alone would mislabel entries.
    entry.type = static_cast<SavedType>(value.index());
    // One of these three matches; the other value fields keep their defaults.
    if (const auto* i = std::get_if<std::int32_t>(&value)) entry.intValue = *i;
    if (const auto* f = std::get_if<float>(&value)) entry.floatValue = *f;
    if (const auto* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
