#pragma once
// The per-class operation table: name -> member with no argument or one int, float or string argument.
// One table serves button bindings, delayed calls, routines started by name and automation scripts.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

/// The argument an operation is called with (none, int, float or string).
using OpArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgKind { None, Int, Float, String };

const char* ToString(ArgKind kind);

/// One named operation of a component class.
struct OpEntry {
  std::string name;
  ArgKind kind = ArgKind::None;
  bool routine = false;  // starts a timed routine rather than running at once
  std::function<void(Component&, const OpArg&)> call;
  /// Routine entries only: starts the routine and returns its id.
  std::function<RoutineId(Component&)> start = {};
};

/// Builds an OpEntry from a member function of T; used in a class's operation table.
template <class T>
struct Op {
  OpEntry entry;
  Op(const char* name, void (T::*member)()) : entry{name, ArgKind::None, false, Bind0(member)} {}
  Op(const char* name, void (T::*member)(int)) : entry{name, ArgKind::Int, false, Bind1<int>(member)} {}
  Op(const char* name, void (T::*member)(float)) : entry{name, ArgKind::Float, false, Bind1<float>(member)} {}
  Op(const char* name, void (T::*member)(const std::string&))
      : entry{name, ArgKind::String, false, Bind1<std::string>(member)} {}
  Op(const char* name, Routine (T::*member)());

 private:
  static std::function<void(Component&, const OpArg&)> Bind0(void (T::*member)()) {
    return [member](Component& c, const OpArg&) { (static_cast<T&>(c).*member)(); };
  }
  template <class A, class M>
  static std::function<void(Component&, const OpArg&)> Bind1(M member) {
    return [member](Component& c, const OpArg& arg) {
      const A* value = std::get_if<A>(&arg);
      (static_cast<T&>(c).*member)(value ? *value : A{});
    };
  }
};

/// A class's operations, with its base class's table behind it.
class OpTable {
 public:
  OpTable() = default;
  template <class T>
  OpTable(std::string_view className, std::initializer_list<Op<T>> ops, const OpTable* base = nullptr)
      : className_(className), base_(base) {
    for (const auto& op : ops) entries_.push_back(op.entry);
  }

  const OpEntry* Find(std::string_view name) const;
  std::string_view ClassName() const { return className_; }
  /// Every operation, own ones first.
  std::vector<const OpEntry*> All() const;

 private:
  std::string className_;
  std::vector<OpEntry> entries_;
  const OpTable* base_ = nullptr;
};

/// Converts an argument to the kind an operation takes (numbers from strings, int <-> float).
/// Returns false when the text is not a number of that kind.
bool ConvertArg(const OpArg& in, ArgKind kind, OpArg& out);

/// Builds a class's table from its operations, e.g. in T::StaticOperations():
///   static const OpTable table = MakeOps<T>({{"Pause", &T::Pause}, {"Load", &T::Load}});
template <class T>
OpTable MakeOps(std::initializer_list<Op<T>> ops, const OpTable* base = nullptr) {
  return OpTable(T::kTypeName, ops, base);
}

/// Declares a component class's type name and its operation table (StaticOperations, defined in the
/// class's .cpp with MakeOps). Leaves the class in its public section.
#define HG_COMPONENT(ClassName)                                    \
 public:                                                           \
  static constexpr std::string_view kTypeName = #ClassName;        \
  std::string_view TypeName() const override { return kTypeName; } \
  static const ::engine::OpTable& StaticOperations();              \
  const ::engine::OpTable& Operations() const override { return StaticOperations(); }

}  // namespace engine
