#pragma once
// Reading one content file with its rules: typed fields, ranges, and one message naming the file, the entry
// and the problem for the first thing that is wrong.
#include <climits>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/json/Json.h"

namespace scenes {

/// The reading of one file: keeps the first problem as "<file>: <path>: <problem>"; later ones are dropped,
/// so a single broken field gives a single message.
class ContentReader {
 public:
  /// A content file may weigh this much: the shipped ones are a few KB, and a parsed document takes many
  /// times its text in memory.
  static constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;
  /// Longest string field, in bytes (names, ids, a level's briefing).
  static constexpr std::size_t kMaxStringBytes = 256;

  /// `displayName` is how messages name the file, e.g. "data/levels.json".
  explicit ContentReader(std::string displayName) : file_(std::move(displayName)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }

  /// Records a problem at `path` (an empty path: the file as a whole). Only the first one is kept.
  void Fail(const std::string& path, const std::string& problem);
  /// Reads and parses the file; false (with the problem recorded) when it is missing, a folder or another kind
  /// of non-file, larger than kMaxFileBytes, unreadable, or not a JSON object.
  bool Load(const std::filesystem::path& path, platform::JsonValue& root);
  /// The same for a file's text already in memory.
  bool LoadText(std::string_view text, platform::JsonValue& root);

 private:
  std::string file_;
  std::string error_;
};

/// One JSON object of a content file: typed reads of its fields with their rules, and a check that no field
/// is left unread (a misspelt key would otherwise be silently ignored). After a failure every read returns a
/// harmless default, so the caller can simply go on and check ok() at the end.
class ObjectFields {
 public:
  ObjectFields(ContentReader& reader, const platform::JsonValue& value, std::string path);

  const std::string& path() const { return path_; }
  /// The path of a field of this object ("levels[3].killTarget").
  std::string PathOf(std::string_view key) const;
  ContentReader& reader() const { return reader_; }

  bool Has(std::string_view key) const;
  /// The field, or null with "<path>: no <key>" recorded.
  const platform::JsonValue* Required(std::string_view key);

  /// Every number field has a range, so that nothing read here can overflow what the game computes from it.
  float Between(std::string_view key, float min, float max);
  /// Above 0 and at most `max`.
  float Positive(std::string_view key, float max);
  /// 0..max.
  float NonNegative(std::string_view key, float max);
  /// A whole number in min..max.
  int Int(std::string_view key, int min = INT_MIN, int max = INT_MAX);
  bool Bool(std::string_view key);
  /// The bool when present, else `fallback`.
  bool BoolOr(std::string_view key, bool fallback);
  /// A non-empty string of at most ContentReader::kMaxStringBytes.
  std::string String(std::string_view key);
  /// [x, y, z], each within kMaxCoordinate.
  engine::Vec3 Vector(std::string_view key);
  /// [x, y, z], each above 0 and at most `maxSide`.
  engine::Vec3 Size(std::string_view key, float maxSide);
  /// [r, g, b] or [r, g, b, a], each 0..1.
  engine::Color Colour(std::string_view key);
  /// The items of an array field, minItems..maxItems of them.
  const platform::JsonValue::Array& Array(std::string_view key, std::size_t minItems, std::size_t maxItems);
  /// A list of minItems..maxItems [x, y, z] points; `emptyProblem` is the message for an empty list.
  std::vector<engine::Vec3> Points(std::string_view key, std::size_t minItems, std::size_t maxItems,
                                   const std::string& emptyProblem);
  /// A list of minItems..maxItems whole numbers.
  std::vector<int> Ints(std::string_view key, std::size_t minItems, std::size_t maxItems);
  /// The object field (an empty object after a failure).
  ObjectFields Object(std::string_view key);

  /// Records "<path>: unknown field \"k\"" for the first field never read.
  void Finish();

 private:
  const platform::JsonValue* Typed(std::string_view key, platform::JsonValue::Type type);
  /// The number field as read, or nothing (with the problem recorded).
  std::optional<double> Number(std::string_view key);
  void MarkUsed(std::string_view key);

  ContentReader& reader_;
  const platform::JsonValue& value_;
  std::string path_;
  std::vector<std::string> used_;
};

/// How far from the map's centre a point may be given, in world units.
inline constexpr float kMaxCoordinate = 1e5f;

/// The number as messages show it: whole numbers without a decimal point.
std::string FormatNumber(double value);
/// "(x, y, z)".
std::string FormatPoint(engine::Vec3 point);
/// [x, y, z] from an array value, or false with the problem in `problem`.
bool ReadVector(const platform::JsonValue& value, engine::Vec3& out, std::string& problem);
/// "[3]" appended to a path.
std::string Indexed(const std::string& path, std::size_t index);

}  // namespace scenes
