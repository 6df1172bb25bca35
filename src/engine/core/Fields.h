#pragma once
// The per-class field table: name -> a public field (or a read-only accessor) whose value scripts and
// tests can read. It sits beside the operation table (Ops.h) and is declared the same way.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;

/// A field's value as it is read: a flag, a whole number, a number or a text.
using FieldValue = std::variant<bool, int, float, double, std::string>;

/// "bool", "int", "float" or "string".
const char* FieldKindName(const FieldValue& value);
/// The value as scripts write it: true/false, 42, 0.25, or the text itself.
std::string FieldText(const FieldValue& value);

/// One readable field of a component class.
struct FieldEntry {
  std::string name;
  std::function<FieldValue(const Component&)> read;
};

/// Builds a FieldEntry from a data member of T, or from a read-only accessor for state that is not
/// a plain member (an AI state, a speed).
template <class T>
struct Field {
  FieldEntry entry;
  Field(const char* name, bool T::*member) : entry{name, Member(member)} {}
  Field(const char* name, int T::*member) : entry{name, Member(member)} {}
  Field(const char* name, float T::*member) : entry{name, Member(member)} {}
  Field(const char* name, double T::*member) : entry{name, Member(member)} {}
  Field(const char* name, std::string T::*member) : entry{name, Member(member)} {}
  Field(const char* name, FieldValue (*accessor)(const T&))
      : entry{name, [accessor](const Component& c) { return accessor(static_cast<const T&>(c)); }} {}

 private:
  template <class V>
  static std::function<FieldValue(const Component&)> Member(V T::*member) {
    return [member](const Component& c) {
      return FieldValue(static_cast<const T&>(c).*member);
    };
  }
};

/// A class's readable fields, with its base class's table behind it.
class FieldTable {
 public:
  FieldTable() = default;
  template <class T>
  FieldTable(std::string_view className, std::initializer_list<Field<T>> fields, const FieldTable* base = nullptr)
      : className_(className), base_(base) {
    for (const auto& field : fields) entries_.push_back(field.entry);
  }

  const FieldEntry* Find(std::string_view name) const;
  std::string_view ClassName() const { return className_; }
  /// Every field, own ones first.
  std::vector<const FieldEntry*> All() const;

 private:
  std::string className_;
  std::vector<FieldEntry> entries_;
  const FieldTable* base_ = nullptr;
};

/// Builds a class's table, e.g. in T::StaticFields():
///   static const FieldTable table = MakeFields<T>({{"hitPoints", &T::hitPoints}, {"dead", &T::dead}});
template <class T>
FieldTable MakeFields(std::initializer_list<Field<T>> fields, const FieldTable* base = nullptr) {
  return FieldTable(T::kTypeName, fields, base);
}

/// Declares a component class's field table (StaticFields, defined in the class's .cpp with
/// MakeFields). Put it after HG_COMPONENT; classes without it have no readable fields.
#define HG_FIELDS                                       \
 public:                                                \
  static const ::engine::FieldTable& StaticFields();    \
  const ::engine::FieldTable& Fields() const override { return StaticFields(); }

}  // namespace engine
