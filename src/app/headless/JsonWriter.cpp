/*
 * Builds a JSON text by appending to one string, while a stack of open containers decides where
 * commas, line breaks and indentation go. Value methods first call BeforeValue() to settle the
 * separator. Inside an object Key() does that work instead and raises afterKey_, so that the
 * following value attaches directly to its name. Both End methods go through Close(), which pops
 * the level its Begin pushed.
 */
#include "app/headless/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace headless {

namespace {
template <class T>
std::string ShortestNumber(T value) {
  // to_chars would write "inf" or "nan" here, which JSON does not allow.
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "null";
  // to_chars writes no terminating zero, so `end` alone marks where the number stops.
  return std::string(buffer, end);
}
}  // namespace

std::string JsonWriter::Number(double value) { return ShortestNumber(value); }
std::string JsonWriter::Number(float value) { return ShortestNumber(value); }

std::string JsonWriter::Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) {
    // Plain char may be signed; unsigned, a UTF-8 byte from 0x80 up fails the test below 0x20 and
    // is kept.
    auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xf];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::NewLine() {
  if (indent_ <= 0) return;
  out_ += '\n';
  // One indent per open level: two open levels at indent 2 give 4 spaces.
  out_.append(levels_.size() * static_cast<std::size_t>(indent_), ' ');
}

void JsonWriter::BeforeValue() {
  // Key() has already written the comma and counted the member, so the flag is only used up here.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) {
    assert(out_.empty() && "a JSON document holds one value");
    return;
  }
  assert(!levels_.back().object && "a value inside an object needs a Key first");
  // The count is tested before it rises, so the first element gets no comma.
  if (levels_.back().count++ > 0) out_ += ',';
  NewLine();
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  assert(!levels_.empty() && levels_.back().object && !afterKey_);
  if (levels_.back().count++ > 0) out_ += ',';
  NewLine();
  out_ += Quote(key);
  out_ += indent_ > 0 ? ": " : ":";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  // Pushed only after BeforeValue(), which must count the new container in its parent, not in
  // itself.
  levels_.push_back({true});
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({false});
  return *this;
}

void JsonWriter::Close(bool object) {
  assert(!levels_.empty() && levels_.back().object == object && !afterKey_);
  bool empty = levels_.back().count == 0;
  // Popped before the line break so that the bracket lines up with the line that opened it. An
  // empty container skips the break and reads {} or [].
  levels_.pop_back();
  if (!empty) NewLine();
  out_ += object ? '}' : ']';
  if (levels_.empty() && indent_ > 0) out_ += '\n';
}

JsonWriter& JsonWriter::EndObject() {
  Close(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(false);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  out_ += Quote(value);
  return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Float(double value) {
  BeforeValue();
  out_ += Number(value);
  return *this;
}

JsonWriter& JsonWriter::Float(float value) {
  BeforeValue();
  out_ += Number(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

}  // namespace headless
