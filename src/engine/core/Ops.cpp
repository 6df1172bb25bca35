/*
 * Looks up operations by name through a class and its bases, and converts loosely typed arguments
 * to the kind an operation declares. Find supplies the entry whose kind tells ConvertArg what to
 * produce. Matching kinds matters because a one-argument call in OpEntry silently substitutes a
 * default value when the variant holds another type.
 */
#include "engine/core/Ops.h"

#include "engine/core/NumberText.h"

namespace engine {

const char* ToString(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  return "?";
}

const OpEntry* OpTable::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.name == name) return &entry;
  // The base is asked only after the class's own entries, so a derived operation replaces a base
  // one of the same name.
  return base_ ? base_->Find(name) : nullptr;
}

std::vector<const OpEntry*> OpTable::All() const {
  std::vector<const OpEntry*> all;
  for (const auto& entry : entries_) all.push_back(&entry);
  if (base_)
    for (const OpEntry* entry : base_->All()) all.push_back(entry);
  return all;
}

bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out) {
  switch (kind) {
    case ArgKind::None: out = std::monostate{}; return true;
    case ArgKind::String:
      if (auto s = std::get_if<std::string>(&in))
        out = *s;
      else if (auto i = std::get_if<int>(&in))
        out = std::to_string(*i);
      else if (auto f = std::get_if<float>(&in))
        out = std::to_string(*f);
      else
        out = std::string();
      return true;
    case ArgKind::Int: {
      int value = 0;
      if (auto s = std::get_if<std::string>(&in)) {
        // Text must be a whole number in full: "42" passes, "3.5" is refused and out keeps its old
        // value.
        if (!ParseWhole(*s, value)) return false;
      } else if (auto i = std::get_if<int>(&in)) {
        value = *i;
      } else if (auto f = std::get_if<float>(&in)) {
        // The fraction is dropped toward zero, so 2.9 gives 2 and -2.9 gives -2. An absent
        // argument matches no branch and stays 0.
        value = static_cast<int>(*f);
      }
      out = value;
      return true;
    }
    case ArgKind::Float: {
      float value = 0;
      if (auto s = std::get_if<std::string>(&in)) {
        if (!ParseReal(*s, value)) return false;
      } else if (auto i = std::get_if<int>(&in)) {
        value = static_cast<float>(*i);
      } else if (auto f = std::get_if<float>(&in)) {
        value = *f;
      }
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace engine
