/*
 * Turns field values into text and looks fields up by name across a class and its bases. The text
 * functions branch on which type the variant holds, and both floating types share one
 * shortest-form printer. A lookup walks a chain of tables linked by raw base pointers, so a base
 * table must outlive the tables built on it.
 */
#include "engine/core/Fields.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

/// The shortest text that reads back to the same value (a float field prints as 0.35, not 0.3499...),
/// in plain decimals for the sizes game values have (100000, not 1e+05).
template <class F>
std::string Shortest(F number) {
  if (!std::isfinite(number)) return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf");
  char buffer[400];
  // Zero needs its own test because it fails the lower bound. Outside these bounds the shortest
  // form is used, which may have an exponent.
  const bool plain = number == 0 || (std::fabs(number) >= F(1e-6) && std::fabs(number) < F(1e15));
  auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed)
                         : std::to_chars(buffer, buffer + sizeof buffer, number);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(number);
}

}  // namespace

const char* FieldKindName(const FieldValue& value) {
  switch (value.index()) {
    case 0: return "bool";
    case 1: return "int";
    case 2:
    case 3: return "float";
    default: return "string";
  }
}

std::string FieldText(const FieldValue& value) {
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const int* whole = std::get_if<int>(&value)) return std::to_string(*whole);
  if (const float* number = std::get_if<float>(&value)) return Shortest(*number);
  if (const double* number = std::get_if<double>(&value)) return Shortest(*number);
  return std::get<std::string>(value);
}

const FieldEntry* FieldTable::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.name == name) return &entry;
  // Own entries are searched first, so a field redeclared in a derived class hides the base one
  // here, though All() lists both.
  return base_ ? base_->Find(name) : nullptr;
}

std::vector<const FieldEntry*> FieldTable::All() const {
  std::vector<const FieldEntry*> all;
  for (const auto& entry : entries_) all.push_back(&entry);
  if (base_)
    for (const FieldEntry* entry : base_->All()) all.push_back(entry);
  return all;
}

}  // namespace engine
