#pragma once
// A small streaming JSON writer for the automation dumps: indented output, correctly escaped strings,
// and numbers that read back to the same value.
#include <string>
#include <string_view>
#include <vector>

namespace headless {

/// Writes one JSON document into a string. Calls must nest correctly (Key inside objects only); a
/// misuse is a programming error and is caught by the assertions in the .cpp in debug builds.
class JsonWriter {
 public:
  /// `indent` spaces per level; 0 writes everything on one line.
  explicit JsonWriter(int indent = 2) : indent_(indent) {}

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  /// The name of the next member of the current object.
  JsonWriter& Key(std::string_view key);

  JsonWriter& String(std::string_view value);
  JsonWriter& Int(long long value);
  /// Non-finite numbers have no JSON form and are written as null.
  JsonWriter& Float(double value);
  /// A float written in its own shortest form (0.1f as 0.1, not as the double nearest to it).
  JsonWriter& Float(float value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  /// The document so far (complete once every object and array is closed).
  const std::string& str() const { return out_; }

  /// `text` as a quoted JSON string: quotes, backslashes and control characters escaped; other bytes
  /// (UTF-8 included) are kept as they are.
  static std::string Quote(std::string_view text);
  /// The shortest decimal form that reads back to the same float; "null" when not finite.
  static std::string Number(double value);
  static std::string Number(float value);

 private:
  struct Level {
    bool object;
    int count = 0;
  };
  /// Separator, newline and indentation before a value (nothing after a Key).
  void BeforeValue();
  void Close(bool object);
  void NewLine();

  std::string out_;
  std::vector<Level> levels_;
  int indent_;
  bool afterKey_ = false;
};

}  // namespace headless
