#include "platform/json/Json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>

namespace platform {

JsonValue JsonValue::MakeBool(bool value) {
  JsonValue v;
  v.data_ = value;
  return v;
}

JsonValue JsonValue::MakeNumber(double value) {
  JsonValue v;
  v.data_ = value;
  return v;
}

JsonValue JsonValue::MakeFloat(float value) {
  if (!std::isfinite(value)) return MakeNumber(value);
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = value;
  std::from_chars(buffer, written.ptr, shortest);
  return MakeNumber(shortest);
}

JsonValue JsonValue::MakeString(std::string value) {
  JsonValue v;
  v.data_ = std::move(value);
  return v;
}

JsonValue JsonValue::MakeArray(Array items) {
  JsonValue v;
  v.data_ = std::move(items);
  return v;
}

JsonValue JsonValue::MakeObject(Object members) {
  JsonValue v;
  v.data_ = std::move(members);
  return v;
}

bool JsonValue::IsInt() const {
  if (!IsNumber()) return false;
  double number = std::get<double>(data_);
  return std::floor(number) == number && number >= static_cast<double>(INT_MIN) &&
         number <= static_cast<double>(INT_MAX);
}

bool JsonValue::AsBool(bool fallback) const { return IsBool() ? std::get<bool>(data_) : fallback; }

double JsonValue::AsNumber(double fallback) const { return IsNumber() ? std::get<double>(data_) : fallback; }

int JsonValue::AsInt(int fallback) const { return IsInt() ? static_cast<int>(std::get<double>(data_)) : fallback; }

const std::string& JsonValue::AsString() const {
  static const std::string empty;
  return IsString() ? std::get<std::string>(data_) : empty;
}

const JsonValue::Array& JsonValue::AsArray() const {
  static const Array empty;
  return IsArray() ? std::get<Array>(data_) : empty;
}

const JsonValue::Object& JsonValue::AsObject() const {
  static const Object empty;
  return IsObject() ? std::get<Object>(data_) : empty;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : AsObject())
    if (name == key) return &value;
  return nullptr;
}

std::size_t JsonValue::size() const {
  if (IsArray()) return std::get<Array>(data_).size();
  if (IsObject()) return std::get<Object>(data_).size();
  return 0;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  static const JsonValue null;
  const Array& items = AsArray();
  return index < items.size() ? items[index] : null;
}

const char* JsonValue::TypeName(Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "a bool";
    case Type::Number: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Object: return "an object";
  }
  return "a value";
}

void JsonValue::Append(JsonValue item) {
  if (IsNull()) data_ = Array();
  if (auto* items = std::get_if<Array>(&data_)) items->push_back(std::move(item));
}

void JsonValue::Insert(std::string key, JsonValue value) {
  if (IsNull()) data_ = Object();
  if (auto* members = std::get_if<Object>(&data_)) members->emplace_back(std::move(key), std::move(value));
}

std::string JsonError::ToString() const { return std::to_string(line) + ":" + std::to_string(column) + ": " + message; }

namespace {

using Library = nlohmann::json;

/// A character pointer that records how far the library's reader has got, so that problems the library does
/// not see (a key twice, nesting too deep, a number too large) can still be placed in the text.
class TrackedChar {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedChar(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  TrackedChar& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  TrackedChar operator++(int) {
    TrackedChar before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChar& other) const { return at_ == other.at_; }
  bool operator!=(const TrackedChar& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

/// The library's "[json.exception.parse_error.101] parse error at line 1, column 8: syntax error while
/// parsing object - unexpected end of input" without the parts the error already says by itself.
std::string LibraryMessage(const std::string& what) {
  std::string message = what;
  if (std::size_t at = message.find("column "); at != std::string::npos) {
    if (std::size_t colon = message.find(": ", at); colon != std::string::npos) message.erase(0, colon + 2);
  } else if (std::size_t bracket = message.find("] "); bracket != std::string::npos) {
    message.erase(0, bracket + 2);
  }
  if (message.rfind("syntax error ", 0) == 0) message.erase(0, 13);
  return message;
}

}  // namespace

/// Builds a JsonValue from the library's reading events, checking what the library lets through: duplicate
/// keys (one set of keys per open object, so the check stays linear), depth and numbers beyond a double.
class JsonDomBuilder {
 public:
  using number_integer_t = Library::number_integer_t;
  using number_unsigned_t = Library::number_unsigned_t;
  using number_float_t = Library::number_float_t;
  using string_t = Library::string_t;
  using binary_t = Library::binary_t;

  JsonDomBuilder(std::string_view text, const char** reached, const JsonOptions& options)
      : text_(text), reached_(reached), options_(options) {}

  bool null() { return Add(JsonValue()) != nullptr; }
  bool boolean(bool value) { return Add(JsonValue::MakeBool(value)) != nullptr; }
  bool number_integer(number_integer_t value) { return Add(JsonValue::MakeNumber(static_cast<double>(value))); }
  bool number_unsigned(number_unsigned_t value) { return Add(JsonValue::MakeNumber(static_cast<double>(value))); }
  bool number_float(number_float_t value, const string_t& token) {
    // The library keeps a number too large for a double as infinity; tiny ones round to zero, which is fine.
    if (!std::isfinite(value)) return Fail(NumberStart(token), "number out of range");
    return Add(JsonValue::MakeNumber(value)) != nullptr;
  }
  bool string(string_t& value) { return Add(JsonValue::MakeString(std::move(value))) != nullptr; }
  bool binary(binary_t&) { return false; }  // JSON text has no binary values

  bool start_object(std::size_t) { return Open(JsonValue::MakeObject(), true); }
  bool key(string_t& key) {
    if (!options_.allowDuplicateKeys && !keys_.back().insert(key).second)
      return Fail(KeyStart(), "duplicate key " + QuoteJson(key));
    key_ = std::move(key);
    return true;
  }
  bool end_object() {
    keys_.pop_back();
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(JsonValue::MakeArray(), false); }
  bool end_array() {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& problem) {
    // `position` counts the characters read, the offending one included.
    std::size_t offset = position > 0 ? position - 1 : 0;
    std::string message = LibraryMessage(problem.what());
    // A whole string or number where it does not belong is found at its end; point at its start instead (the
    // token is the text as read unless it shows control characters as <U+...>).
    bool misplaced = message.find("unexpected string literal") != std::string::npos ||
                     message.find("unexpected number literal") != std::string::npos;
    if (misplaced && token.find('<') == std::string::npos && token.size() <= position) offset = position - token.size();
    // A number too large for a double is found at its end; its start is where the reader should look.
    static constexpr std::string_view kOverflow = "number overflow parsing '";
    if (message.rfind(kOverflow, 0) == 0 && message.size() > kOverflow.size()) {
      std::size_t length = message.size() - kOverflow.size() - 1;
      offset = offset + 1 >= length ? offset + 1 - length : 0;
      message = "number out of range: " + message.substr(kOverflow.size() - 1);
    }
    return Fail(offset, std::move(message));
  }

  JsonValue& root() { return root_; }
  std::size_t errorOffset() const { return errorOffset_; }
  const std::string& message() const { return message_; }

 private:
  bool Fail(std::size_t offset, std::string message) {
    if (message_.empty()) {
      errorOffset_ = offset;
      message_ = std::move(message);
    }
    return false;
  }

  std::size_t Reached() const { return static_cast<std::size_t>(*reached_ - text_.data()); }

  /// Where the key just read starts: the reader stands just past its closing quote, and the opening quote is the
  /// nearest one before it that no backslash escapes.
  std::size_t KeyStart() const {
    std::size_t at = Reached() - 1;
    while (at > 0) {
      --at;
      if (text_[at] != '"') continue;
      std::size_t slashes = 0;
      while (slashes < at && text_[at - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) break;
    }
    return at;
  }

  /// Where the number just read starts: the reader stands just past it, or one further when it looked at the
  /// character after it.
  std::size_t NumberStart(const string_t& token) const {
    std::size_t end = Reached();
    if (end >= token.size() && text_.substr(end - token.size(), token.size()) == token) return end - token.size();
    return end > token.size() ? end - token.size() - 1 : 0;
  }

  JsonValue* Add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    auto& parent = open_.back()->data_;
    if (auto* items = std::get_if<JsonValue::Array>(&parent)) return &items->emplace_back(std::move(value));
    auto& members = std::get<JsonValue::Object>(parent);
    return &members.emplace_back(std::move(key_), std::move(value)).second;
  }

  bool Open(JsonValue container, bool object) {
    if (static_cast<int>(open_.size()) >= options_.maxDepth)
      return Fail(Reached() - 1, "nested deeper than " + std::to_string(options_.maxDepth) + " levels");
    open_.push_back(Add(std::move(container)));
    if (object) keys_.emplace_back();
    return true;
  }

  std::string_view text_;
  const char** reached_;
  const JsonOptions& options_;
  JsonValue root_;
  // The arrays and objects still open, outermost first. Only the innermost one grows, so the pointers to the
  // others stay valid.
  std::vector<JsonValue*> open_;
  std::vector<std::unordered_set<std::string>> keys_;
  std::string key_;
  std::size_t errorOffset_ = 0;
  std::string message_;
};

namespace {

/// Line and column (characters, not bytes) of a byte offset.
void Place(std::string_view text, std::size_t offset, JsonError& error) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
      ++column;
    }
  }
  error.line = line;
  error.column = column;
}

using Written = nlohmann::ordered_json;

Written ToLibrary(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::Type::Null: return nullptr;
    case JsonValue::Type::Bool: return value.AsBool();
    case JsonValue::Type::Number: {
      double number = value.AsNumber();
      // Whole numbers as integers, so that a frame count reads 12 and not 12.0.
      if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
        return static_cast<std::int64_t>(number);
      return number;
    }
    case JsonValue::Type::String: return value.AsString();
    case JsonValue::Type::Array: {
      Written items = Written::array();
      for (const JsonValue& item : value.AsArray()) items.push_back(ToLibrary(item));
      return items;
    }
    case JsonValue::Type::Object: break;
  }
  Written members = Written::object();
  // Appended to the library's ordered map as the vector it is: its own insert looks for the key first, which
  // would make a wide object quadratic. Members are written as they were inserted.
  auto& list = members.get_ref<Written::object_t&>();
  list.reserve(value.size());
  for (const auto& [key, member] : value.AsObject()) list.emplace_back(key, ToLibrary(member));
  return members;
}

template <class T>
std::string ShortestNumber(T value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "null";
  return std::string(buffer, end);
}

}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, JsonError& error, const JsonOptions& options) {
  out = JsonValue();
  error = JsonError();
  if (text.size() > options.maxBytes) {
    error = {1, 1,
             "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(options.maxBytes) + " allowed"};
    return false;
  }
  try {
    const char* reached = text.data();
    JsonDomBuilder builder(text, &reached, options);
    TrackedChar begin(text.data(), &reached), end(text.data() + text.size(), &reached);
    if (!Library::sax_parse(begin, end, &builder)) {
      Place(text, builder.errorOffset(), error);
      error.message = builder.message().empty() ? "not a JSON document" : builder.message();
      return false;
    }
    out = std::move(builder.root());
    return true;
  } catch (const std::bad_alloc&) {
    error = {1, 1, "out of memory while reading the document"};
  } catch (const std::exception& problem) {
    error = {1, 1, std::string("cannot read the document: ") + problem.what()};
  }
  out = JsonValue();
  return false;
}

bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonOptions& options) {
  JsonError detail;
  if (ParseJson(text, out, detail, options)) {
    error.clear();
    return true;
  }
  error = detail.ToString();
  return false;
}

std::string WriteJson(const JsonValue& value, int indent) {
  auto text = ToLibrary(value).dump(indent > 0 ? indent : -1, ' ', false, Written::error_handler_t::replace);
  if (indent > 0) text += '\n';
  return text;
}

std::string QuoteJson(std::string_view text) {
  return Written(std::string(text)).dump(-1, ' ', false, Written::error_handler_t::replace);
}

std::string JsonNumber(double value) { return ShortestNumber(value); }
std::string JsonNumber(float value) { return ShortestNumber(value); }

}  // namespace platform
