#pragma once
// A small, strict JSON reader: a DOM of values for content files and downloaded feeds. It accepts only what
// RFC 8259 allows (no comments, no trailing commas, no NaN) and never throws: bad input gives an error with
// its line and column.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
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
  static JsonValue MakeString(std::string value);
  static JsonValue MakeArray(Array items = {});
  static JsonValue MakeObject(Object members = {});

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }
  /// A number with no fractional part that fits an int.
  bool IsInt() const;

  /// The bool, or `fallback` for any other type.
  bool AsBool(bool fallback = false) const { return IsBool() ? bool_ : fallback; }
  /// The number, or `fallback` for any other type.
  double AsNumber(double fallback = 0) const { return IsNumber() ? number_ : fallback; }
  /// The number as an int when IsInt, else `fallback`.
  int AsInt(int fallback = 0) const;
  /// The string (UTF-8), or an empty string for any other type.
  const std::string& AsString() const;
  /// The items, or an empty list for any other type.
  const Array& AsArray() const;
  /// The members in document order, or an empty list for any other type.
  const Object& AsObject() const;

  /// The member named `key` of an object, or null (also when this is not an object).
  const JsonValue* Find(std::string_view key) const;
  /// Items of an array or members of an object; 0 for the rest.
  std::size_t size() const;
  /// The array item at `index`, or a null value when out of range or not an array.
  const JsonValue& operator[](std::size_t index) const;

  /// "null", "a bool", "a number", "a string", "an array" or "an object": for error messages.
  static const char* TypeName(Type type);
  const char* TypeName() const { return TypeName(type_); }

  /// Adds an item to an array (turning a null value into an empty array first); ignored for other types.
  void Append(JsonValue item);
  /// Adds a member to an object (turning a null value into an empty object first); ignored for other types.
  void Insert(std::string key, JsonValue value);

 private:
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  Array array_;
  Object object_;
};

/// Limits for untrusted input.
struct JsonOptions {
  /// Arrays and objects nested deeper than this are refused (the parser recurses once per level).
  int maxDepth = 128;
  /// A key that appears twice in one object is an error unless this is set (then the first one is found).
  bool allowDuplicateKeys = false;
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

}  // namespace platform
