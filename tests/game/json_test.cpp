// The strict JSON reader: what it accepts, what it refuses and where it says the problem is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "platform/json/Json.h"

namespace {

using platform::JsonError;
using platform::JsonValue;
using platform::ParseJson;

TEST(JsonTest, ReadsATypicalDocument) {
  JsonValue root;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"name": "deer", "health": 60.5, "hostile": false, "tags": ["a", "b"], "none": null,
                            "look": {"legs": 4}})",
                        root, error))
      << error;
  ASSERT_TRUE(root.IsObject());
  EXPECT_EQ(root.Find("name")->AsString(), "deer");
  EXPECT_DOUBLE_EQ(root.Find("health")->AsNumber(), 60.5);
  EXPECT_TRUE(root.Find("hostile")->IsBool());
  EXPECT_FALSE(root.Find("hostile")->AsBool(true));
  EXPECT_EQ(root.Find("tags")->size(), 2u);
  EXPECT_EQ((*root.Find("tags"))[1].AsString(), "b");
  EXPECT_TRUE(root.Find("none")->IsNull());
  EXPECT_EQ(root.Find("look")->Find("legs")->AsInt(), 4);
  EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST(JsonTest, ObjectsKeepTheirKeyOrder) {
  JsonValue root;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"z": 1, "a": 2, "m": 3})", root, error));
  const auto& members = root.AsObject();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].first, "z");
  EXPECT_EQ(members[1].first, "a");
  EXPECT_EQ(members[2].first, "m");
}

TEST(JsonTest, AccessorsOfTheWrongTypeGiveEmptyValues) {
  JsonValue number = JsonValue::MakeNumber(2.5);
  EXPECT_EQ(number.AsString(), "");
  EXPECT_TRUE(number.AsArray().empty());
  EXPECT_TRUE(number.AsObject().empty());
  EXPECT_EQ(number.Find("x"), nullptr);
  EXPECT_TRUE(number[3].IsNull());
  EXPECT_FALSE(number.IsInt());
  EXPECT_EQ(number.AsInt(-1), -1);
  EXPECT_TRUE(JsonValue::MakeString("x").AsNumber(7) == 7);
  EXPECT_TRUE(JsonValue::MakeNumber(3e9).AsInt(-1) == -1);  // beyond an int
  JsonValue built;
  built.Insert("a", JsonValue::MakeBool(true));
  EXPECT_TRUE(built.Find("a")->AsBool());
  built.Append(JsonValue());  // not an array: ignored
  EXPECT_EQ(built.size(), 1u);
}

struct ValidCase {
  const char* text;
  JsonValue::Type type;
  double number;       // for numbers
  const char* string;  // for strings (UTF-8)
};

TEST(JsonTest, ValidDocuments) {
  const ValidCase cases[] = {
      {"null", JsonValue::Type::Null, 0, nullptr},
      {"true", JsonValue::Type::Bool, 0, nullptr},
      {" \t\r\n[] \n", JsonValue::Type::Array, 0, nullptr},
      {"{}", JsonValue::Type::Object, 0, nullptr},
      {"0", JsonValue::Type::Number, 0, nullptr},
      {"-0.5", JsonValue::Type::Number, -0.5, nullptr},
      {"12e2", JsonValue::Type::Number, 1200, nullptr},
      {"1.5E-3", JsonValue::Type::Number, 0.0015, nullptr},
      {"-7E+1", JsonValue::Type::Number, -70, nullptr},
      {"1e-400", JsonValue::Type::Number, 0, nullptr},  // too small for a double: zero
      {"0.00001e-320", JsonValue::Type::Number, 0, nullptr},
      {"1.7976931348623157e308", JsonValue::Type::Number, 1.7976931348623157e308, nullptr},
      {R"("")", JsonValue::Type::String, 0, ""},
      {R"("a\"b\\c\/d")", JsonValue::Type::String, 0, "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", JsonValue::Type::String, 0, "\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", JsonValue::Type::String, 0, "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83e\udd8c")", JsonValue::Type::String, 0, "\xF0\x9F\xA6\x8C"},  // a surrogate pair
      {"\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA6\x8C\"", JsonValue::Type::String, 0,
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA6\x8C"},
      {"\xEF\xBB\xBF{\"a\": 1}", JsonValue::Type::Object, 0, nullptr},  // byte-order mark
      {R"([1, [2, [3, {"a": [true, false, null]}]]])", JsonValue::Type::Array, 0, nullptr},
      {R"("\u0000")", JsonValue::Type::String, 0, nullptr},
  };
  for (const ValidCase& c : cases) {
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(c.text, value, error)) << c.text << ": " << error;
    EXPECT_EQ(value.type(), c.type) << c.text;
    if (c.type == JsonValue::Type::Number) {
      EXPECT_DOUBLE_EQ(value.AsNumber(), c.number) << c.text;
    }
    if (c.string) {
      EXPECT_EQ(value.AsString(), c.string) << c.text;
    }
  }
}

TEST(JsonTest, EscapedNulStaysInTheString) {
  JsonValue value;
  std::string error;
  ASSERT_TRUE(ParseJson(R"("a\u0000b")", value, error));
  EXPECT_EQ(value.AsString(), std::string("a\0b", 3));
}

struct InvalidCase {
  std::string text;
  int line, column;
  const char* message;  // a part of the message
};

TEST(JsonTest, InvalidDocumentsSayWhereAndWhy) {
  const InvalidCase cases[] = {
      {"", 1, 1, "unexpected end of input"},
      {"   ", 1, 4, "unexpected end of input"},
      {"{\"a\": 1", 1, 8, "unexpected end of input"},              // truncated object
      {"[1, 2", 1, 6, "unexpected end of input"},                  // truncated array
      {"{\"a\": \"xyz", 1, 7, "unterminated string"},              // truncated string: points at its start
      {"{\"a\": 1} x", 1, 10, "unexpected text after the value"},  // trailing garbage
      {"[1] [2]", 1, 5, "unexpected text after the value"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7, "expected ':'"},
      {"{\"a\": 1,}", 1, 9, "trailing comma"},
      {"[1,]", 1, 4, "trailing comma"},
      {"[1 2]", 1, 4, "expected ',' or ']'"},
      {"{a: 1}", 1, 2, "member name in quotes"},
      {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\""},
      {"\"\\x\"", 1, 2, "bad escape"},
      {"\"\\u12G4\"", 1, 6, "four hex digits"},
      {"\"\\u12", 1, 6, "unexpected end of input"},
      {"\"\\ud800\"", 1, 2, "high surrogate"},
      {"\"\\ud800\\u0041\"", 1, 2, "high surrogate"},
      {"\"\\udc00\"", 1, 2, "low surrogate"},
      {"\"tab\there\"", 1, 5, "control character"},
      {"\"line\nbreak\"", 1, 6, "control character"},
      {"\"\xC3\"", 1, 2, "invalid UTF-8"},              // cut-off sequence
      {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},          // overlong
      {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},      // an encoded surrogate
      {"\"\xF4\x90\x80\x80\"", 1, 2, "invalid UTF-8"},  // past U+10FFFF
      {"\"\xC3\xA9\" x", 1, 5, "unexpected text"},      // columns count characters
      {"01", 1, 2, "leading zero"},
      {"-", 1, 2, "expected a digit"},
      {"1.", 1, 3, "after the decimal point"},
      {".5", 1, 1, "expected a value"},
      {"1e", 1, 3, "in the exponent"},
      {"+1", 1, 1, "expected a value"},
      {"1e400", 1, 1, "number out of range"},
      {"-123456789e305", 1, 1, "number out of range"},
      {std::string(400, '9'), 1, 1, "number out of range"},
      {"NaN", 1, 1, "expected a value"},
      {"Infinity", 1, 1, "expected a value"},
      {"tru", 1, 1, "unknown word 'tru'"},
      {"nulls", 1, 5, "unexpected text after the value"},
      {"[nul]", 1, 2, "unknown word 'nul'"},
      {"[1] // note", 1, 5, "unexpected text"},
      {"\x01", 1, 1, "byte 0x01"},
      {"[\n\n  @]", 3, 3, "unexpected '@'"},
  };
  for (const InvalidCase& c : cases) {
    JsonValue value = JsonValue::MakeNumber(1);
    JsonError error;
    EXPECT_FALSE(ParseJson(c.text, value, error)) << c.text;
    EXPECT_TRUE(value.IsNull()) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << ": " << error.ToString();
    EXPECT_EQ(error.column, c.column) << c.text << ": " << error.ToString();
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << ": " << error.ToString();
  }
}

TEST(JsonTest, TheStringFormOfAnErrorStartsWithLineAndColumn) {
  JsonValue value;
  std::string error;
  EXPECT_FALSE(ParseJson("{\n\"a\" 1}", value, error));
  EXPECT_EQ(error.rfind("2:5: ", 0), 0u) << error;
  EXPECT_TRUE(ParseJson("[]", value, error));
  EXPECT_TRUE(error.empty());
}

TEST(JsonTest, DeepNestingIsRefusedWithoutRecursingAway) {
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  };
  JsonValue value;
  JsonError error;
  EXPECT_TRUE(ParseJson(nested(128), value, error)) << error.ToString();
  EXPECT_FALSE(ParseJson(nested(129), value, error));
  EXPECT_EQ(error.column, 129);
  EXPECT_NE(error.message.find("nested deeper than 128"), std::string::npos);
  // Hostile input far past the limit (and unclosed) fails the same way.
  EXPECT_FALSE(ParseJson(std::string(1000000, '['), value, error));
  EXPECT_NE(error.message.find("nested deeper"), std::string::npos);
  std::string objects;
  for (int i = 0; i < 5000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(ParseJson(objects, value, error));
  EXPECT_NE(error.message.find("nested deeper"), std::string::npos);
  platform::JsonOptions shallow;
  shallow.maxDepth = 2;
  EXPECT_TRUE(ParseJson("[[1]]", value, error, shallow));
  EXPECT_FALSE(ParseJson("[[[1]]]", value, error, shallow));
}

TEST(JsonTest, DuplicateKeysCanBeAllowed) {
  platform::JsonOptions lenient;
  lenient.allowDuplicateKeys = true;
  JsonValue value;
  JsonError error;
  ASSERT_TRUE(ParseJson(R"({"a": 1, "a": 2})", value, error, lenient));
  EXPECT_EQ(value.Find("a")->AsInt(), 1);
}

TEST(JsonTest, EveryPrefixOfAValidDocumentFailsCleanly) {
  const std::string text = R"({"levels": [{"message": "Hunt \u00e9 2", "kills": -1.5e2, "ok": true, "x": null}]})";
  for (std::size_t n = 0; n < text.size(); ++n) {
    JsonValue value;
    JsonError error;
    EXPECT_FALSE(ParseJson(text.substr(0, n), value, error)) << n;
    EXPECT_GE(error.line, 1);
    EXPECT_GE(error.column, 1);
  }
  JsonValue value;
  JsonError error;
  EXPECT_TRUE(ParseJson(text, value, error));
}

TEST(JsonTest, ArbitraryBytesNeverCrash) {
  // Seeded bytes (the same every run): the reader must fail or succeed, never misbehave.
  engine::Random random(12345);
  static const char kAlphabet[] = "{}[]\":,0123456789.eE+-tfnrul\\ \n\xC3\xA9\x80";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 64; ++i) text += kAlphabet[random.Range(0, static_cast<int>(sizeof kAlphabet) - 1)];
    JsonValue value;
    JsonError error;
    ParseJson(text, value, error);
  }
  SUCCEED();
}

}  // namespace
