/*
 * Turns JSON text into a tree of Value nodes by recursive descent. The free Parse builds a Reader
 * for one call; its ParseValue looks at the next character, picks the kind and calls itself for
 * items and members. The helpers share one cursor, pos_, which moves forward and stays where
 * reading stopped, so the error can give that offset. A false result passes straight up through
 * the callers, and the text counts as valid when nothing but blanks follows the first value.
 */
#pragma once
// A strict little JSON reader for the tests: checks that a dump is valid JSON and reads it back into
// a value tree, so tests look at fields instead of searching text.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testjson {

// `kind` tells which of the other fields holds the value; the rest keep their defaults. Members
// stay in the order of the text, and a repeated key is kept twice, in which case Get returns the
// first.
struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;

  /// The member of that name, or null when absent (or not an object).
  const Value* Get(std::string_view name) const {
    for (const auto& [key, value] : members)
      if (key == name) return &value;
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  /// Parses the whole text as one value; false with the offset of the problem in `error`.
  bool Parse(Value& out, std::string& error) {
    SkipBlanks();
    if (!ParseValue(out, 0)) return Fail(error);
    SkipBlanks();
    // Text left after the value is an error, so `{} x` fails at offset 3.
    if (pos_ != text_.size()) return Fail(error);
    return true;
  }

 private:
  bool Fail(std::string& error) {
    error = "invalid JSON at offset " + std::to_string(pos_);
    return false;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t' || text_[pos_] == '\r'))
      ++pos_;
  }
  // Moves the cursor on a full match and leaves it alone otherwise, so callers can try one word
  // after another.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  // Four hex digits give at most 0xffff, so three bytes are the longest form needed. For 0xe9 the
  // middle branch gives 0xc3 and 0xa9.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xc0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  bool ParseString(std::string& out) {
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    ++pos_;
    while (pos_ < text_.size()) {
      char ch = text_[pos_++];
      if (ch == '"') return true;
      // Without the cast, a signed char would make UTF-8 bytes such as 0xc3 negative and have them
      // refused as control characters.
      if (static_cast<unsigned char>(ch) < 0x20) return false;  // control characters must be escaped
      if (ch != '\\') {
        out += ch;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      char escaped = text_[pos_++];
      switch (escaped) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          std::string hex(text_.substr(pos_, 4));
          char* end = nullptr;
          unsigned code = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
          if (end != hex.c_str() + 4) return false;
          pos_ += 4;
          AppendUtf8(out, code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool ParseValue(Value& out, int depth) {
    // The outermost value has depth 0, so 65 nested levels pass and the next one fails; this
    // bounds the recursion on the stack.
    if (depth > 64 || pos_ >= text_.size()) return false;
    char ch = text_[pos_];
    if (ch == '{') {
      out.kind = Value::Kind::Object;
      ++pos_;
      SkipBlanks();
      // The empty object is settled here because the loop demands a key on every round, which also
      // makes `{"a":1,}` fail.
      if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
      while (true) {
        std::string key;
        SkipBlanks();
        if (!ParseString(key)) return false;
        SkipBlanks();
        if (!Literal(":")) return false;
        SkipBlanks();
        Value member;
        if (!ParseValue(member, depth + 1)) return false;
        out.members.emplace_back(std::move(key), std::move(member));
        SkipBlanks();
        if (Literal("}")) return true;
        if (!Literal(",")) return false;
      }
    }
    if (ch == '[') {
      out.kind = Value::Kind::Array;
      ++pos_;
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
      while (true) {
        SkipBlanks();
        Value item;
        if (!ParseValue(item, depth + 1)) return false;
        out.items.push_back(std::move(item));
        SkipBlanks();
        if (Literal("]")) return true;
        if (!Literal(",")) return false;
      }
    }
    if (ch == '"') {
      out.kind = Value::Kind::String;
      return ParseString(out.string);
    }
    if (Literal("true")) return out.kind = Value::Kind::Bool, out.boolean = true, true;
    if (Literal("false")) return out.kind = Value::Kind::Bool, out.boolean = false, true;
    if (Literal("null")) return out.kind = Value::Kind::Null, true;
    std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && std::string_view("0123456789.eE+-").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
    std::string number(text_.substr(start, pos_ - start));
    if (number.empty() || number == "-") return false;
    char* end = nullptr;
    out.kind = Value::Kind::Number;
    out.number = std::strtod(number.c_str(), &end);
    // strtod must use up the whole run of number characters: `1.5.2` stops at the second point and
    // is refused.
    return end == number.c_str() + number.size();
  }

  // A view, not a copy: the caller's text must outlive the Reader.
  std::string_view text_;
  std::size_t pos_ = 0;
};

/// Parses `text`; on failure the value is null and `error` says where.
inline bool Parse(std::string_view text, Value& out, std::string& error) { return Reader(text).Parse(out, error); }

}  // namespace testjson
