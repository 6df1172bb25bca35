#pragma once
// The per-class operation table: name -> member with no argument or one int, float or string argument.
// One table serves button bindings, delayed calls, routines started by name and automation scripts.
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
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
  /// Operations of several arguments fill these instead of `kind` and `call`: the kinds in order (a 3D
  /// position is three floats) and the call that takes them all, converted. Only scripts call them;
  /// buttons and delayed calls pass one argument at most.
  std::vector<ArgKind> params = {};
  std::function<void(Component&, const std::vector<OpArg>&)> callWith = {};
  /// Routine entries only: starts the routine and returns its id.
  std::function<RoutineId(Component&)> start = {};

  bool TakesSeveral() const { return !params.empty(); }
};

/// How one argument of an operation of several arguments is written and read back.
template <class A>
struct OpParam;
template <>
struct OpParam<int> {
  static void Kinds(std::vector<ArgKind>& kinds) { kinds.push_back(ArgKind::Int); }
  static int Take(const std::vector<OpArg>& args, std::size_t& i) { return std::get<int>(args.at(i++)); }
};
template <>
struct OpParam<float> {
  static void Kinds(std::vector<ArgKind>& kinds) { kinds.push_back(ArgKind::Float); }
  static float Take(const std::vector<OpArg>& args, std::size_t& i) { return std::get<float>(args.at(i++)); }
};
template <>
struct OpParam<std::string> {
  static void Kinds(std::vector<ArgKind>& kinds) { kinds.push_back(ArgKind::String); }
  static std::string Take(const std::vector<OpArg>& args, std::size_t& i) {
    return std::get<std::string>(args.at(i++));
  }
};
template <>
struct OpParam<Vec3> {
  static void Kinds(std::vector<ArgKind>& kinds) { kinds.insert(kinds.end(), 3, ArgKind::Float); }
  static Vec3 Take(const std::vector<OpArg>& args, std::size_t& i) {
    Vec3 v;
    v.x = OpParam<float>::Take(args, i);
    v.y = OpParam<float>::Take(args, i);
    v.z = OpParam<float>::Take(args, i);
    return v;
  }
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
  /// Several arguments, each an int, a float, a string or a 3D position.
  template <class... A>
    requires(sizeof...(A) >= 2)
  Op(const char* name, void (T::*member)(A...)) : entry{name, ArgKind::None, false, {}} {
    (OpParam<std::decay_t<A>>::Kinds(entry.params), ...);
    entry.callWith = [member](Component& c, const std::vector<OpArg>& args) {
      std::size_t next = 0;
      // A braced list takes the arguments left to right.
      std::tuple<std::decay_t<A>...> values{OpParam<std::decay_t<A>>::Take(args, next)...};
      std::apply([&](auto&... v) { (static_cast<T&>(c).*member)(v...); }, values);
    };
  }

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
