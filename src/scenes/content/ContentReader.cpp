/*
 * Turns one JSON content file into checked values and keeps the first problem found. ContentReader
 * loads and parses the text, then ObjectFields wraps the root or a nested object and reads its
 * fields by key. Each wrapper holds a reference to the reader, so nested objects report into the
 * same error slot, and a reference to the parsed value, so the document must outlive it. Reads
 * note their keys in `used_`, which Finish compares with the keys present; it therefore has to
 * come after the last read.
 */
#include "scenes/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

namespace scenes {

using platform::JsonValue;

namespace {

const JsonValue& EmptyObject() {
  static const JsonValue empty = JsonValue::MakeObject();
  return empty;
}

// Static for the same reason: Array returns a reference, also when it fails.
const JsonValue::Array& EmptyArray() {
  static const JsonValue::Array empty;
  return empty;
}

std::string Describe(const JsonValue& value) {
  if (value.IsNumber()) return FormatNumber(value.AsNumber());
  if (value.IsString()) return "\"" + value.AsString() + "\"";
  return value.TypeName();
}

}  // namespace

// Whole values below 1e15 go through `long long`, which holds them exactly: 3.0 prints as "3".
// Others, including infinities and NaN, which fail the test, take `%.6g`: 0.25 stays "0.25", while
// 1234567.5 becomes "1.23457e+06".
std::string FormatNumber(double value) {
  if (std::floor(value) == value && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

std::string FormatPoint(engine::Vec3 point) {
  return "(" + FormatNumber(point.x) + ", " + FormatNumber(point.y) + ", " + FormatNumber(point.z) + ")";
}

std::string Indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// `out` is assigned only once all three items have passed, so a failure leaves the caller's vector
// as it was.
bool ReadVector(const JsonValue& value, engine::Vec3& out, std::string& problem) {
  if (!value.IsArray()) {
    problem = std::string(value.TypeName()) + ", expected [x, y, z]";
    return false;
  }
  if (value.size() != 3) {
    problem = std::to_string(value.size()) + " numbers, expected [x, y, z]";
    return false;
  }
  float parts[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const JsonValue& item = value[i];
    double number = item.AsNumber();
    // Written as a negated `<=` so that NaN is refused too. The limit is tested on the double,
    // before the narrowing to float.
    if (!item.IsNumber() || !(std::fabs(number) <= kMaxCoordinate)) {
      problem = "item " + std::to_string(i) + " is " + Describe(item) + ", expected a map coordinate";
      return false;
    }
    parts[i] = static_cast<float>(number);
  }
  out = {parts[0], parts[1], parts[2]};
  return true;
}

// Callers may keep reading after a failure because later problems never replace the first, which
// is usually the cause of the rest.
void ContentReader::Fail(const std::string& path, const std::string& problem) {
  if (!error_.empty()) return;
  error_ = path.empty() ? file_ + ": " + problem : file_ + ": " + path + ": " + problem;
}

// The kind of file is settled before it is opened, and the size before the text is parsed.
bool ContentReader::Load(const std::filesystem::path& path, JsonValue& root) {
  namespace fs = std::filesystem;
  // With an error code, `status` does not throw. A missing file passes both tests below and is
  // reported when the open fails.
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) {
    Fail("", "a folder, expected a file");
    return false;
  }
  // A pipe or a device could block the start-up or never end.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Fail("", "not a regular file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail("", "cannot open the file");
    return false;
  }
  // One byte past the limit is enough to know the file is too large, whatever its size says by now.
  std::string text(kMaxFileBytes + 1, '\0');
  // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
  // normal case. Hence only `bad()` counts as a read error.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    Fail("", "cannot read the file");
    return false;
  }
  // Cuts the buffer to the bytes that arrived; without this the parser would see the zero padding.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    // The read stopped one byte past the limit, so the real size has to be asked for separately.
    std::uintmax_t size = fs::file_size(path, ec);
    Fail("", (ec ? "more" : std::to_string(size)) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                 " a content file may hold");
    return false;
  }
  return LoadText(text, root);
}

bool ContentReader::LoadText(std::string_view text, JsonValue& root) {
  // Tested here as well because callers can pass text directly, without going through Load.
  if (text.size() > kMaxFileBytes) {
    Fail("", std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                 " a content file may hold");
    return false;
  }
  platform::JsonOptions options;
  options.maxBytes = kMaxFileBytes;
  platform::JsonError syntax;
  // A syntax error is stored directly, not through Fail, because its position follows the file
  // name with a bare colon. It still yields to an earlier problem.
  if (!platform::ParseJson(text, root, syntax, options)) {
    // The compiler's "file:line:column: problem", which editors jump to.
    if (error_.empty()) error_ = file_ + ":" + syntax.ToString();
    return false;
  }
  if (!root.IsObject()) {
    Fail("", std::string(root.TypeName()) + ", expected an object at the top");
    return false;
  }
  return true;
}

// Both branches are const lvalues, so `value_` binds to the caller's value or the static empty
// object and copies nothing. With the empty object, later reads find no fields, and their
// complaints are dropped behind the one recorded here.
ObjectFields::ObjectFields(ContentReader& reader, const JsonValue& value, std::string path)
    : reader_(reader), value_(value.IsObject() ? value : EmptyObject()), path_(std::move(path)) {
  if (!value.IsObject()) reader_.Fail(path_, std::string(value.TypeName()) + ", expected an object");
}

std::string ObjectFields::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Keeps each key once, however often it is read.
void ObjectFields::MarkUsed(std::string_view key) {
  if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.emplace_back(key);
}

// Does not mark the key as used: a field that is only probed and never read is still reported by
// Finish.
bool ObjectFields::Has(std::string_view key) const { return value_.Find(key) != nullptr; }

// Marks the key before looking it up. A missing field is reported at the path of the object, since
// the field has no place of its own.
const JsonValue* ObjectFields::Required(std::string_view key) {
  MarkUsed(key);
  const JsonValue* field = value_.Find(key);
  if (!field) reader_.Fail(path_, "no " + std::string(key));
  return field;
}

// Null means a problem has already been reported, whether the field is missing or of another type,
// so callers just return their default.
const JsonValue* ObjectFields::Typed(std::string_view key, JsonValue::Type type) {
  const JsonValue* field = Required(key);
  if (!field) return nullptr;
  if (field->type() != type) {
    reader_.Fail(PathOf(key), std::string(field->TypeName()) + ", expected " + JsonValue::TypeName(type));
    return nullptr;
  }
  return field;
}

std::optional<double> ObjectFields::Number(std::string_view key) {
  const JsonValue* field = Typed(key, JsonValue::Type::Number);
  if (!field) return std::nullopt;
  return field->AsNumber();
}

// The checks are made on the double as read, before it becomes a float: a value beyond a float's range must
// be refused, not cast.
float ObjectFields::Between(std::string_view key, float min, float max) {
  std::optional<double> value = Number(key);
  if (!value) return min;
  // The negated form also refuses NaN, for which both comparisons are false.
  if (!(*value >= min && *value <= max)) {
    reader_.Fail(PathOf(key), FormatNumber(*value) + ", must be " + FormatNumber(min) + ".." + FormatNumber(max));
    return min;
  }
  return static_cast<float>(*value);
}

// Failure returns `max` rather than 0, which would break the promise of a value above 0.
float ObjectFields::Positive(std::string_view key, float max) {
  std::optional<double> value = Number(key);
  if (!value) return max;
  if (!(*value > 0)) {
    reader_.Fail(PathOf(key), FormatNumber(*value) + ", must be above 0");
    return max;
  }
  if (!(*value <= max)) {
    reader_.Fail(PathOf(key), FormatNumber(*value) + ", must be at most " + FormatNumber(max));
    return max;
  }
  return static_cast<float>(*value);
}

float ObjectFields::NonNegative(std::string_view key, float max) {
  std::optional<double> value = Number(key);
  if (!value) return 0;
  // NaN gets past this test but is caught by the negated one below.
  if (*value < 0) {
    reader_.Fail(PathOf(key), FormatNumber(*value) + ", must not be negative");
    return 0;
  }
  if (!(*value <= max)) {
    reader_.Fail(PathOf(key), FormatNumber(*value) + ", must be at most " + FormatNumber(max));
    return 0;
  }
  return static_cast<float>(*value);
}

int ObjectFields::Int(std::string_view key, int min, int max) {
  const JsonValue* field = Typed(key, JsonValue::Type::Number);
  // The default is 0, raised to `min` when that is positive: a range of 1..10 gives 1, an open
  // range gives 0.
  if (!field) return std::max(min, 0);
  if (!field->IsInt()) {
    reader_.Fail(PathOf(key), FormatNumber(field->AsNumber()) + ", expected a whole number");
    return std::max(min, 0);
  }
  int value = field->AsInt();
  if (value < min || value > max) {
    // INT_MAX and INT_MIN are the declared defaults and mean no limit, so the message leaves them
    // out: 0 with only a `min` of 1 reads "0, must be at least 1".
    std::string rule = max == INT_MAX   ? "at least " + std::to_string(min)
                       : min == INT_MIN ? "at most " + std::to_string(max)
                                        : std::to_string(min) + ".." + std::to_string(max);
    reader_.Fail(PathOf(key), std::to_string(value) + ", must be " + rule);
  }
  return value;
}

// A failed read gives false.
bool ObjectFields::Bool(std::string_view key) {
  const JsonValue* field = Typed(key, JsonValue::Type::Bool);
  return field && field->AsBool();
}

// The fallback covers only an absent key. A present field of the wrong type is a failure and gives
// false, whatever the fallback.
bool ObjectFields::BoolOr(std::string_view key, bool fallback) { return Has(key) ? Bool(key) : fallback; }

// The length is counted in bytes, so text outside ASCII reaches the limit with fewer characters.
std::string ObjectFields::String(std::string_view key) {
  const JsonValue* field = Typed(key, JsonValue::Type::String);
  if (!field) return {};
  if (field->AsString().empty()) reader_.Fail(PathOf(key), "empty string");
  if (field->AsString().size() > ContentReader::kMaxStringBytes) {
    reader_.Fail(PathOf(key), std::to_string(field->AsString().size()) + " bytes, more than the " +
                                  std::to_string(ContentReader::kMaxStringBytes) + " allowed");
    return {};
  }
  return field->AsString();
}

// On failure the result is a default-constructed vector, as ReadVector has not touched it.
engine::Vec3 ObjectFields::Vector(std::string_view key) {
  const JsonValue* field = Required(key);
  engine::Vec3 out;
  std::string problem;
  if (field && !ReadVector(*field, out, problem)) reader_.Fail(PathOf(key), problem);
  return out;
}

engine::Vec3 ObjectFields::Size(std::string_view key, float maxSide) {
  engine::Vec3 size = Vector(key);
  // The `ok()` guard keeps a vector that could not be read from being judged as a size.
  if (reader_.ok() && !(size.x > 0 && size.y > 0 && size.z > 0))
    reader_.Fail(PathOf(key), FormatPoint(size) + ", every side must be above 0");
  if (reader_.ok() && !(size.x <= maxSide && size.y <= maxSide && size.z <= maxSide))
    reader_.Fail(PathOf(key), FormatPoint(size) + ", every side must be at most " + FormatNumber(maxSide));
  return size;
}

engine::Color ObjectFields::Colour(std::string_view key) {
  const JsonValue* field = Required(key);
  if (!field) return {};
  if (!field->IsArray() || (field->size() != 3 && field->size() != 4)) {
    std::string found = field->IsArray() ? std::to_string(field->size()) + " numbers" : field->TypeName();
    reader_.Fail(PathOf(key), found + ", expected [r, g, b] or [r, g, b, a]");
    return {};
  }
  // Alpha starts at 1, so [0.2, 0.4, 0.6] comes out opaque.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < field->size(); ++i) {
    const JsonValue& item = (*field)[i];
    if (!item.IsNumber() || item.AsNumber() < 0 || item.AsNumber() > 1) {
      reader_.Fail(PathOf(key), "item " + std::to_string(i) + " is " + Describe(item) + ", expected 0..1");
      return {};
    }
    parts[i] = static_cast<float>(item.AsNumber());
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

// The result refers into the parsed document and is valid only as long as that lives.
const JsonValue::Array& ObjectFields::Array(std::string_view key, std::size_t minItems, std::size_t maxItems) {
  const JsonValue* field = Typed(key, JsonValue::Type::Array);
  if (!field) return EmptyArray();
  if (field->size() < minItems) {
    reader_.Fail(PathOf(key), std::to_string(field->size()) + " entries, needs at least " + std::to_string(minItems));
    return EmptyArray();
  }
  if (field->size() > maxItems) {
    reader_.Fail(PathOf(key),
                 std::to_string(field->size()) + " entries, more than the " + std::to_string(maxItems) + " allowed");
    return EmptyArray();
  }
  return field->AsArray();
}

// Counts its items itself instead of calling Array, so that messages speak of points and an empty
// list gets its own text.
std::vector<engine::Vec3> ObjectFields::Points(std::string_view key, std::size_t minItems, std::size_t maxItems,
                                               const std::string& emptyProblem) {
  std::vector<engine::Vec3> points;
  const JsonValue* field = Typed(key, JsonValue::Type::Array);
  if (!field) return points;
  // Comes before the minimum test, which would otherwise report "0 points". With `minItems` 0 an
  // empty list is accepted.
  if (field->size() == 0 && minItems > 0) {
    reader_.Fail(PathOf(key), emptyProblem);
    return points;
  }
  if (field->size() < minItems) {
    reader_.Fail(PathOf(key), std::to_string(field->size()) + " points, needs at least " + std::to_string(minItems));
    return points;
  }
  if (field->size() > maxItems) {
    reader_.Fail(PathOf(key),
                 std::to_string(field->size()) + " points, more than the " + std::to_string(maxItems) + " allowed");
    return points;
  }
  for (std::size_t i = 0; i < field->size(); ++i) {
    engine::Vec3 point;
    std::string problem;
    // One bad point discards the whole list, and the message carries its index, as in "path[2]".
    if (!ReadVector((*field)[i], point, problem)) {
      reader_.Fail(Indexed(PathOf(key), i), problem);
      return {};
    }
    points.push_back(point);
  }
  return points;
}

std::vector<int> ObjectFields::Ints(std::string_view key, std::size_t minItems, std::size_t maxItems) {
  std::vector<int> values;
  // After a failure this is the shared empty array, so the loop does not run and the result is
  // empty.
  const JsonValue::Array& items = Array(key, minItems, maxItems);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].IsInt()) {
      reader_.Fail(Indexed(PathOf(key), i), Describe(items[i]) + ", expected a whole number");
      return {};
    }
    values.push_back(items[i].AsInt());
  }
  return values;
}

// The child tracks its own used keys, so the parent's Finish does not look inside it; it needs a
// Finish call of its own.
ObjectFields ObjectFields::Object(std::string_view key) {
  const JsonValue* field = Required(key);
  // The missing field is already recorded, so whatever the child reports about its empty object is
  // dropped.
  if (!field) return ObjectFields(reader_, EmptyObject(), PathOf(key));
  return ObjectFields(reader_, *field, PathOf(key));
}

void ObjectFields::Finish() {
  // After a failure the caller may have left fields unread, and a further message would be dropped
  // anyway.
  if (!reader_.ok()) return;
  for (const auto& [key, value] : value_.AsObject()) {
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) {
      reader_.Fail(path_, "unknown field \"" + key + "\"");
      return;
    }
  }
}

}  // namespace scenes
