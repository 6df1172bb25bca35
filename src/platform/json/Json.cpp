#include "platform/json/Json.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <system_error>

namespace platform {

JsonValue JsonValue::MakeBool(bool value) {
  JsonValue v;
  v.type_ = Type::Bool;
  v.bool_ = value;
  return v;
}

JsonValue JsonValue::MakeNumber(double value) {
  JsonValue v;
  v.type_ = Type::Number;
  v.number_ = value;
  return v;
}

JsonValue JsonValue::MakeString(std::string value) {
  JsonValue v;
  v.type_ = Type::String;
  v.string_ = std::move(value);
  return v;
}

JsonValue JsonValue::MakeArray(Array items) {
  JsonValue v;
  v.type_ = Type::Array;
  v.array_ = std::move(items);
  return v;
}

JsonValue JsonValue::MakeObject(Object members) {
  JsonValue v;
  v.type_ = Type::Object;
  v.object_ = std::move(members);
  return v;
}

bool JsonValue::IsInt() const {
  return IsNumber() && std::floor(number_) == number_ && number_ >= static_cast<double>(INT_MIN) &&
         number_ <= static_cast<double>(INT_MAX);
}

int JsonValue::AsInt(int fallback) const { return IsInt() ? static_cast<int>(number_) : fallback; }

const std::string& JsonValue::AsString() const {
  static const std::string empty;
  return IsString() ? string_ : empty;
}

const JsonValue::Array& JsonValue::AsArray() const {
  static const Array empty;
  return IsArray() ? array_ : empty;
}

const JsonValue::Object& JsonValue::AsObject() const {
  static const Object empty;
  return IsObject() ? object_ : empty;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const auto& [name, value] : object_)
    if (name == key) return &value;
  return nullptr;
}

std::size_t JsonValue::size() const {
  if (IsArray()) return array_.size();
  if (IsObject()) return object_.size();
  return 0;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  static const JsonValue null;
  return IsArray() && index < array_.size() ? array_[index] : null;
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
  if (IsNull()) type_ = Type::Array;
  if (IsArray()) array_.push_back(std::move(item));
}

void JsonValue::Insert(std::string key, JsonValue value) {
  if (IsNull()) type_ = Type::Object;
  if (IsObject()) object_.emplace_back(std::move(key), std::move(value));
}

std::string JsonError::ToString() const { return std::to_string(line) + ":" + std::to_string(column) + ": " + message; }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

/// Recursive descent over the text; the first problem stops it and records its byte offset.
class Parser {
 public:
  Parser(std::string_view text, const JsonOptions& options) : text_(text), options_(options) {}

  bool Parse(JsonValue& out) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    SkipBlanks();
    if (!ParseValue(out, 0)) return false;
    SkipBlanks();
    if (pos_ != text_.size()) return Fail("unexpected text after the value");
    return true;
  }

  /// Fills line, column and message from the recorded failure.
  void Describe(JsonError& error) const {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < errorPos_ && i < text_.size(); ++i) {
      auto byte = static_cast<unsigned char>(text_[i]);
      if (byte == '\n') {
        ++line;
        column = 1;
      } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
        ++column;
      }
    }
    error.line = line;
    error.column = column;
    error.message = message_;
  }

 private:
  bool Fail(std::string message) { return FailAt(pos_, std::move(message)); }
  bool FailAt(std::size_t pos, std::string message) {
    errorPos_ = pos;
    message_ = std::move(message);
    return false;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd()) {
      char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  bool Unexpected(const char* expected) {
    if (AtEnd()) return Fail(std::string("unexpected end of input, expected ") + expected);
    auto byte = static_cast<unsigned char>(Peek());
    std::string shown;
    if (byte >= 0x20 && byte < 0x7F) {
      shown = std::string("'") + static_cast<char>(byte) + "'";
    } else {
      static const char* kHex = "0123456789abcdef";
      shown = std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
    }
    return Fail("unexpected " + shown + ", expected " + expected);
  }

  bool ParseValue(JsonValue& out, int depth) {
    switch (Peek()) {
      case '{': return ParseObject(out, depth + 1);
      case '[': return ParseArray(out, depth + 1);
      case '"': {
        std::string s;
        if (!ParseString(s)) return false;
        out = JsonValue::MakeString(std::move(s));
        return true;
      }
      case 't': return ParseWord("true", JsonValue::MakeBool(true), out);
      case 'f': return ParseWord("false", JsonValue::MakeBool(false), out);
      case 'n': return ParseWord("null", JsonValue(), out);
      default:
        if (Peek() == '-' || IsDigit(Peek())) return ParseNumber(out);
        return Unexpected("a value");
    }
  }

  bool ParseWord(std::string_view word, JsonValue value, JsonValue& out) {
    if (text_.substr(pos_, word.size()) != word) {
      std::size_t start = pos_;
      while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) ++pos_;
      return FailAt(start, "unknown word '" + std::string(text_.substr(start, pos_ - start)) + "', expected a value");
    }
    pos_ += word.size();
    out = std::move(value);
    return true;
  }

  bool EnterNested(int depth) {
    if (depth > options_.maxDepth) return Fail("nested deeper than " + std::to_string(options_.maxDepth) + " levels");
    return true;
  }

  bool ParseArray(JsonValue& out, int depth) {
    if (!EnterNested(depth)) return false;
    ++pos_;  // '['
    JsonValue::Array items;
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      out = JsonValue::MakeArray(std::move(items));
      return true;
    }
    while (true) {
      SkipBlanks();
      JsonValue item;
      if (!ParseValue(item, depth)) return false;
      items.push_back(std::move(item));
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        SkipBlanks();
        if (Peek() == ']') return Fail("trailing comma before ']'");
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        break;
      }
      return Unexpected("',' or ']' in an array");
    }
    out = JsonValue::MakeArray(std::move(items));
    return true;
  }

  bool ParseObject(JsonValue& out, int depth) {
    if (!EnterNested(depth)) return false;
    ++pos_;  // '{'
    JsonValue::Object members;
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
      out = JsonValue::MakeObject(std::move(members));
      return true;
    }
    while (true) {
      SkipBlanks();
      if (Peek() != '"') return Unexpected("a member name in quotes");
      std::size_t keyPos = pos_;
      std::string key;
      if (!ParseString(key)) return false;
      if (!options_.allowDuplicateKeys) {
        for (const auto& member : members)
          if (member.first == key) return FailAt(keyPos, "duplicate key \"" + key + "\"");
      }
      SkipBlanks();
      if (Peek() != ':') return Unexpected("':' after a member name");
      ++pos_;
      SkipBlanks();
      JsonValue value;
      if (!ParseValue(value, depth)) return false;
      members.emplace_back(std::move(key), std::move(value));
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        SkipBlanks();
        if (Peek() == '}') return Fail("trailing comma before '}'");
        continue;
      }
      if (Peek() == '}') {
        ++pos_;
        break;
      }
      return Unexpected("',' or '}' in an object");
    }
    out = JsonValue::MakeObject(std::move(members));
    return true;
  }

  /// Four hex digits after "\u"; pos_ is on the first of them.
  bool ReadHex4(std::uint32_t& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int digit = HexDigit(Peek());
      if (digit < 0) {
        if (AtEnd()) return Fail("unexpected end of input in a \\u escape");
        return Fail("a \\u escape needs four hex digits");
      }
      code = code * 16 + static_cast<std::uint32_t>(digit);
      ++pos_;
    }
    return true;
  }

  bool ParseEscape(std::string& out) {
    std::size_t escapePos = pos_;  // on the backslash
    ++pos_;
    if (AtEnd()) return Fail("unexpected end of input in an escape");
    char c = text_[pos_++];
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return FailAt(escapePos, std::string("bad escape '\\") + c + "'");
    }
    std::uint32_t code = 0;
    if (!ReadHex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return FailAt(escapePos, "a low surrogate without a high one before it");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (text_.substr(pos_, 2) != "\\u") return FailAt(escapePos, "a high surrogate without a low one after it");
      pos_ += 2;
      std::uint32_t low = 0;
      if (!ReadHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return FailAt(escapePos, "a high surrogate without a low one after it");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  /// Copies one raw UTF-8 character, checking it is well formed (no overlong forms, surrogates or values
  /// past U+10FFFF).
  bool CopyUtf8(std::string& out) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
    unsigned char lead = at(pos_);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return Fail("invalid UTF-8");
    }
    if (pos_ + static_cast<std::size_t>(length) > text_.size()) return Fail("invalid UTF-8 (cut short)");
    for (int i = 1; i < length; ++i) {
      unsigned char byte = at(pos_ + static_cast<std::size_t>(i));
      unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
      if (byte < lo || byte > hi) return Fail("invalid UTF-8");
    }
    out.append(text_.substr(pos_, static_cast<std::size_t>(length)));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }

  bool ParseString(std::string& out) {
    std::size_t start = pos_;
    ++pos_;  // opening quote
    while (true) {
      if (AtEnd()) return FailAt(start, "unterminated string");
      auto byte = static_cast<unsigned char>(text_[pos_]);
      if (byte == '"') {
        ++pos_;
        return true;
      }
      if (byte == '\\') {
        if (!ParseEscape(out)) return false;
      } else if (byte < 0x20) {
        return Fail("control character in a string (escape it)");
      } else if (byte < 0x80) {
        out += static_cast<char>(byte);
        ++pos_;
      } else if (!CopyUtf8(out)) {
        return false;
      }
    }
  }

  bool ParseNumber(JsonValue& out) {
    std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (!IsDigit(Peek())) return Unexpected("a digit");
    std::size_t intStart = pos_;
    if (Peek() == '0') {
      ++pos_;
      if (IsDigit(Peek())) return Fail("leading zero in a number");
    } else {
      while (IsDigit(Peek())) ++pos_;
    }
    std::size_t intEnd = pos_;
    std::size_t fracStart = pos_, fracEnd = pos_;
    if (Peek() == '.') {
      ++pos_;
      if (!IsDigit(Peek())) return Unexpected("a digit after the decimal point");
      fracStart = pos_;
      while (IsDigit(Peek())) ++pos_;
      fracEnd = pos_;
    }
    long long exponent = 0;
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      bool negative = false;
      if (Peek() == '+' || Peek() == '-') negative = text_[pos_++] == '-';
      if (!IsDigit(Peek())) return Unexpected("a digit in the exponent");
      while (IsDigit(Peek())) {
        if (exponent < 1000000) exponent = exponent * 10 + (text_[pos_] - '0');
        ++pos_;
      }
      if (negative) exponent = -exponent;
    }
    std::string_view token = text_.substr(start, pos_ - start);
    double value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec == std::errc::result_out_of_range) {
      // Tiny magnitudes round to zero; only numbers too large for a double are refused.
      long long magnitude = exponent;
      std::size_t digits = 0;
      bool seenNonZero = false;
      for (std::size_t i = intStart; i < intEnd; ++i) {
        if (text_[i] != '0') seenNonZero = true;
        if (seenNonZero) ++digits;
      }
      if (seenNonZero) {
        magnitude += static_cast<long long>(digits);
      } else {
        std::size_t zeros = 0;
        while (fracStart + zeros < fracEnd && text_[fracStart + zeros] == '0') ++zeros;
        magnitude -= static_cast<long long>(zeros);
      }
      if (magnitude > 0) return FailAt(start, "number out of range");
      value = token.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
      return FailAt(start, "bad number");
    }
    out = JsonValue::MakeNumber(value);
    return true;
  }

  std::string_view text_;
  const JsonOptions& options_;
  std::size_t pos_ = 0;
  std::size_t errorPos_ = 0;
  std::string message_;
};

}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, JsonError& error, const JsonOptions& options) {
  out = JsonValue();
  error = JsonError();
  try {
    Parser parser(text, options);
    JsonValue result;
    if (!parser.Parse(result)) {
      parser.Describe(error);
      return false;
    }
    out = std::move(result);
    return true;
  } catch (const std::bad_alloc&) {
    error = {1, 1, "out of memory while reading the document"};
  } catch (...) {
    error = {1, 1, "internal error while reading the document"};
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

}  // namespace platform
