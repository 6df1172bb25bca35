#pragma once
// The game's one door to JSON: a small DOM of values for content files, downloaded feeds and the automation
// dumps, read and written by nlohmann-json. Reading is strict (RFC 8259 only: no comments, no trailing commas,
// no NaN, no key twice in one object), bounded in size and depth, and never throws: bad input gives an error
// with its line and column.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// One JSON value: null, a bool, a number (a double), a string, an array or an object. Objects keep their
/// members in document order. The accessors never fail: asked for the wrong type they give an empty value.
class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;

  JsonValue() = default;
  static JsonValue MakeBool(bool value);
  static JsonValue MakeNumber(double value);
  /// A float kept as the double of its own shortest decimal, so that 0.1f is written as 0.1.
  static JsonValue MakeFloat(float value);
  static JsonValue MakeString(std::string value);
  static JsonValue MakeArray(Array items = {});
  static JsonValue MakeObject(Object members = {});

  Type type() const { return static_cast<Type>(data_.index()); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsNumber() const { return type() == Type::Number; }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }
  /// A number with no fractional part that fits an int.
  bool IsInt() const;

  /// The bool, or `fallback` for any other type.
  bool AsBool(bool fallback = false) const;
  /// The number, or `fallback` for any other type.
  double AsNumber(double fallback = 0) const;
  /// The number as an int when IsInt, else `fallback`.
  int AsInt(int fallback = 0) const;
  /// The string (UTF-8), or an empty string for any other type.
  const std::string& AsString() const;
  /// The items, or an empty list for any other type.
  const Array& AsArray() const;
  /// The members in document order, or an empty list for any other type.
  const Object& AsObject() const;

  /// The first member named `key` of an object, or null (also when this is not an object).
  const JsonValue* Find(std::string_view key) const;
  /// Items of an array or members of an object; 0 for the rest.
  std::size_t size() const;
  /// The array item at `index`, or a null value when out of range or not an array.
  const JsonValue& operator[](std::size_t index) const;

  /// "null", "a bool", "a number", "a string", "an array" or "an object": for error messages.
  static const char* TypeName(Type type);
  const char* TypeName() const { return TypeName(type()); }

  /// Adds an item to an array (turning a null value into an empty array first); ignored for other types.
  void Append(JsonValue item);
  /// Adds a member to an object (turning a null value into an empty object first); ignored for other types.
  void Insert(std::string key, JsonValue value);

 private:
  friend class JsonDomBuilder;
  // The order follows Type, so the index is the type.
  std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

/// Limits for untrusted input.
struct JsonOptions {
  /// What a document may weigh unless told otherwise: a parsed document takes several times its text in
  /// memory, so an unbounded one could take the whole device.
  static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

  /// Arrays and objects nested deeper than this are refused.
  int maxDepth = 128;
  /// A key that appears twice in one object is an error unless this is set (then the first one is found).
  bool allowDuplicateKeys = false;
  /// Longer texts are refused before any parsing.
  std::size_t maxBytes = kDefaultMaxBytes;
};

/// Where and why a parse failed. Lines and columns count from 1; columns count characters, not bytes.
struct JsonError {
  int line = 0;
  int column = 0;
  std::string message;
  /// "line:column: message".
  std::string ToString() const;
};

/// Parses the whole of `text` as one JSON value. On failure `out` is left null and `error` says where and why.
/// A leading UTF-8 byte-order mark is skipped.
bool ParseJson(std::string_view text, JsonValue& out, JsonError& error, const JsonOptions& options = {});
/// The same, with the error as "line:column: message".
bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonOptions& options = {});

/// `value` as JSON text: `indent` spaces per level ending in a newline, or all on one line when 0. Numbers are
/// written in their shortest exact form (whole numbers without a decimal point), non-finite ones as null, and
/// bytes that are not UTF-8 as U+FFFD.
std::string WriteJson(const JsonValue& value, int indent = 2);
/// `text` as a quoted JSON string.
std::string QuoteJson(std::string_view text);
/// The shortest decimal form that reads back to the same number; "null" when not finite.
std::string JsonNumber(double value);
std::string JsonNumber(float value);

}  // namespace platform
