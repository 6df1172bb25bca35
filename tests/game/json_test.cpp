// The JSON facade: what the reader accepts, what it refuses and where it says the problem is; what the writer
// writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/Random.h"
#include "platform/json/Json.h"

namespace {

using platform::JsonError;
using platform::JsonValue;
using platform::ParseJson;
using platform::WriteJson;

// Pins down what ParseJson, WriteJson, QuoteJson, JsonNumber and the JsonValue accessors do. A
// parse either fills the value and returns true, or returns false, leaves the value null and
// reports a message with a line and column counted from 1, as a JsonError or as one string. Larger
// sets of inputs sit in tables walked by a loop, so a new case is usually one more row. Limits on
// depth, size and repeated keys come from JsonOptions, whose defaults hold unless a test passes
// its own. Several writer tests read the output back, so they also rely on the parser.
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
  // The fallback is true, so a false result shows that the stored value was read.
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
  // Members form a sequence of key and value pairs in document order; sorted storage would give a,
  // m, z here.
  const auto& members = root.AsObject();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].first, "z");
  EXPECT_EQ(members[1].first, "a");
  EXPECT_EQ(members[2].first, "m");
}

// Asking for the wrong type is not an error: the accessor gives an empty value, a null pointer or
// the caller's fallback. Code that must tell a real empty string from a wrong type has to check
// the type first.
TEST(JsonTest, AccessorsOfTheWrongTypeGiveEmptyValues) {
  JsonValue number = JsonValue::MakeNumber(2.5);
  EXPECT_EQ(number.AsString(), "");
  EXPECT_TRUE(number.AsArray().empty());
  EXPECT_TRUE(number.AsObject().empty());
  EXPECT_EQ(number.Find("x"), nullptr);
  // Indexing something that is not an array gives a null value, so a chain of lookups by index
  // does not need a check at each step.
  EXPECT_TRUE(number[3].IsNull());
  EXPECT_FALSE(number.IsInt());
  // 2.5 is not a whole number, so AsInt gives the fallback instead of cutting it to 2.
  EXPECT_EQ(number.AsInt(-1), -1);
  EXPECT_TRUE(JsonValue::MakeString("x").AsNumber(7) == 7);
  EXPECT_TRUE(JsonValue::MakeNumber(3e9).AsInt(-1) == -1);  // beyond an int
  JsonValue built;
  // A default JsonValue is null; the first Insert turns it into an object.
  built.Insert("a", JsonValue::MakeBool(true));
  EXPECT_TRUE(built.Find("a")->AsBool());
  built.Append(JsonValue());  // not an array: ignored
  EXPECT_EQ(built.size(), 1u);
}

// One accepted document. The number is compared only when type is Number, and the string only when
// the pointer is not null, so rows of other types leave 0 and nullptr there.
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
    // ASSERT rather than EXPECT: after a failed parse the checks below would only report the same
    // fault again.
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
  // The length of 3 is needed; built from the literal alone, the expected string would end after
  // the a.
  EXPECT_EQ(value.AsString(), std::string("a\0b", 3));
}

// One refused document with the place reported for it. The text is a std::string so that a row can
// be computed, such as the 400 nines. The message is only a fragment, which leaves the rest of the
// wording free.
struct InvalidCase {
  std::string text;
  int line, column;
  const char* message;  // a part of the message
};

TEST(JsonTest, InvalidDocumentsSayWhereAndWhy) {
  // Positions are where the reader noticed the problem; messages are the library's own words.
  const InvalidCase cases[] = {
      {"", 1, 1, "unexpected end of input"},
      {"   ", 1, 4, "unexpected end of input"},
      {"{\"a\": 1", 1, 8, "unexpected end of input; expected '}'"},  // truncated object
      {"[1, 2", 1, 6, "unexpected end of input; expected ']'"},      // truncated array
      {"{\"a\": \"xyz", 1, 11, "missing closing quote"},             // truncated string
      {"{\"a\": 1} x", 1, 10, "expected end of input"},              // trailing garbage
      {"[1] [2]", 1, 5, "expected end of input"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7, "expected ':'"},
      {"{\"a\": 1,}", 1, 9, "unexpected '}'; expected string literal"},  // a trailing comma
      {"[1,]", 1, 4, "unexpected ']'"},
      {"[1 2]", 1, 4, "expected ']'"},
      {"{a: 1}", 1, 2, "expected string literal"},
      {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\""},
      {"{\"x\": {\"a\": 1}, \"b\\\"\": 2, \"b\\\"\": 3}", 1, 27,
       "duplicate key \"b\\\"\""},  // escaped quote in the key
      {"\"\\x\"", 1, 3, "forbidden character after backslash"},
      {"\"\\u12G4\"", 1, 6, "followed by 4 hex digits"},
      {"\"\\u12", 1, 6, "followed by 4 hex digits"},
      {"\"\\ud800\"", 1, 8, "must be followed by U+DC00..U+DFFF"},
      {"\"\\ud800\\u0041\"", 1, 13, "must be followed by U+DC00..U+DFFF"},
      {"\"\\udc00\"", 1, 7, "must follow U+D800..U+DBFF"},
      {"\"tab\there\"", 1, 5, "control character U+0009"},
      {"\"line\nbreak\"", 1, 6, "control character U+000A"},
      {"\"\xC3\"", 1, 3, "ill-formed UTF-8"},              // cut-off sequence
      {"\"\xC0\xAF\"", 1, 2, "ill-formed UTF-8"},          // overlong
      {"\"\xED\xA0\x80\"", 1, 3, "ill-formed UTF-8"},      // an encoded surrogate
      {"\"\xF4\x90\x80\x80\"", 1, 3, "ill-formed UTF-8"},  // past U+10FFFF
      {"\"\xC3\xA9\" x", 1, 5, "expected end of input"},   // columns count characters
      {"01", 1, 2, "expected end of input"},               // no leading zeros
      {"-", 1, 2, "expected digit after '-'"},
      {"1.", 1, 3, "expected digit after '.'"},
      {".5", 1, 1, "invalid literal"},
      {"1e", 1, 3, "after exponent"},
      {"+1", 1, 1, "invalid literal"},
      {"1e400", 1, 1, "number out of range"},
      {"[0, -123456789e305]", 1, 5, "number out of range"},
      {std::string(400, '9'), 1, 1, "number out of range"},
      {"NaN", 1, 1, "invalid literal"},
      {"Infinity", 1, 1, "invalid literal"},
      {"tru", 1, 4, "invalid literal; last read: 'tru'"},
      {"nulls", 1, 5, "expected end of input"},
      {"[nul]", 1, 5, "invalid literal"},
      {"[1] // note", 1, 5, "expected end of input"},  // no comments
      {"\x01", 1, 1, "invalid literal"},
      {"[\n\n  @]", 3, 3, "invalid literal"},
  };
  for (const InvalidCase& c : cases) {
    // Starts as a number, so the null check below proves that a failed parse clears what the
    // caller passed in.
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
  // The same string is reused while it still holds the last error, which shows that a successful
  // parse empties it.
  EXPECT_TRUE(ParseJson("[]", value, error));
  EXPECT_TRUE(error.empty());
}

TEST(JsonTest, DeepNestingIsRefusedWithoutRecursingAway) {
  // Builds depth opening brackets followed by as many closing ones, a valid document whose only
  // possible fault is its depth.
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  };
  JsonValue value;
  JsonError error;
  EXPECT_TRUE(ParseJson(nested(128), value, error)) << error.ToString();
  EXPECT_FALSE(ParseJson(nested(129), value, error));
  // The limit is noticed at the opening bracket that exceeds it, the 129th character, before
  // anything inside it is read.
  EXPECT_EQ(error.column, 129);
  EXPECT_NE(error.message.find("nested deeper than 128"), std::string::npos);
  // Hostile input far past the limit (and unclosed) fails the same way.
  EXPECT_FALSE(ParseJson(std::string(1000000, '['), value, error));
  EXPECT_NE(error.message.find("nested deeper"), std::string::npos);
  std::string objects;
  // Objects count towards the same limit as arrays. The text breaks off after the last colon, yet
  // the depth is reported first because the reader stops long before the end.
  for (int i = 0; i < 5000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(ParseJson(objects, value, error));
  EXPECT_NE(error.message.find("nested deeper"), std::string::npos);
  platform::JsonOptions shallow;
  // A plain value adds no level: [[1]] has depth 2 and passes, [[[1]]] has depth 3 and does not.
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
  // With duplicates allowed, Find gives the first of the two, 1 and not 2.
  EXPECT_EQ(value.Find("a")->AsInt(), 1);
}

TEST(JsonTest, DocumentsOverTheSizeLimitAreRefusedBeforeReading) {
  JsonValue value;
  JsonError error;
  platform::JsonOptions small;
  // [1, 2, 3] is 9 bytes and is refused; [1, 2] is 6 and passes.
  small.maxBytes = 8;
  EXPECT_TRUE(ParseJson("[1, 2, 3]", value, error, small) == false);
  EXPECT_NE(error.message.find("9 bytes, more than the 8 allowed"), std::string::npos) << error.ToString();
  EXPECT_TRUE(ParseJson("[1, 2]", value, error, small)) << error.ToString();
  // A 10 MB array (which once took 824 MB to hold) is past the default limit.
  std::string big = "[";
  while (big.size() < 10 * 1024 * 1024) big += "0,";
  // Closes the array so that the text is valid JSON and its size is the only reason to refuse it.
  big += "0]";
  EXPECT_FALSE(ParseJson(big, value, error));
  EXPECT_NE(error.message.find("more than the " + std::to_string(platform::JsonOptions::kDefaultMaxBytes)),
            std::string::npos);
}

TEST(JsonTest, ADuplicateAmongManyKeysIsFoundAndPlaced) {
  // 100,000 keys: each object keeps a set of its keys, so this is quick; a repeat of key 7 at the end is named
  // where it starts, on the last line.
  std::string text = "{";
  // Each entry ends with a newline, so key number i stands on line i + 1. The k7 inside each value
  // is no duplicate of the outer k7, since keys are compared within one object only. The outer
  // object is left open so that the two parses below can end it differently.
  for (int i = 0; i < 100000; ++i) text += "\"k" + std::to_string(i) + "\": {\"k7\": " + std::to_string(i) + "},\n";
  JsonValue value;
  JsonError error;
  ASSERT_TRUE(ParseJson(text + "\"last\": 0}", value, error)) << error.ToString();
  // The 100,000 generated keys and "last".
  EXPECT_EQ(value.size(), 100001u);
  EXPECT_EQ(value.Find("k99999")->Find("k7")->AsInt(), 99999);
  EXPECT_FALSE(ParseJson(text + "  \"k7\": 0}", value, error));
  EXPECT_EQ(error.line, 100001);
  EXPECT_EQ(error.column, 3);
  EXPECT_EQ(error.message, "duplicate key \"k7\"");
}

// A raw text and the exact JSON string, quotes included, that QuoteJson must give for it.
struct QuoteCase {
  std::string text;
  std::string quoted;
};

TEST(JsonTest, QuoteEscapesWhatJsonRequires) {
  // The text with a NUL is built with its length, 9, because the literal would otherwise be cut at
  // the NUL.
  const QuoteCase cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"two\nlines\ttab\r", R"("two\nlines\ttab\r")"},
      {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},                               // DEL needs no escape
      {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},  // UTF-8 passes through
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},                // not UTF-8: the replacement character
      {"", R"("")"},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(platform::QuoteJson(c.text), c.quoted);
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(platform::QuoteJson(c.text), value, error)) << error;
    // The row with the byte 0xFF cannot read back as it was: that byte has been replaced by
    // U+FFFD, so the original is lost. Its output still has to parse.
    if (c.text.find('\xff') == std::string::npos) {
      EXPECT_EQ(value.AsString(), c.text);
    }
  }
}

TEST(JsonTest, NumbersAreWrittenShortestAndNonFiniteAsNull) {
  // A float is written with the digits a float needs. Widened to double first, 0.1f would come out
  // as 0.10000000149011612.
  EXPECT_EQ(platform::JsonNumber(0.1f), "0.1");
  EXPECT_EQ(platform::JsonNumber(0.1), "0.1");
  EXPECT_EQ(platform::JsonNumber(-2.5f), "-2.5");
  EXPECT_EQ(platform::JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(platform::JsonNumber(std::numeric_limits<float>::infinity()), "null");
  // Values without a short decimal form, or near the ends of the float range, must come back bit
  // for bit, both from the text and from the number MakeFloat stores.
  for (float value : {1.0f / 3.0f, 123456.789f, 1e-30f, 3.4e38f}) {
    EXPECT_EQ(std::strtof(platform::JsonNumber(value).c_str(), nullptr), value);
    EXPECT_EQ(static_cast<float>(JsonValue::MakeFloat(value).AsNumber()), value);
  }
  JsonValue list = JsonValue::MakeArray({JsonValue::MakeFloat(0.1f), JsonValue::MakeNumber(12),
                                         JsonValue::MakeNumber(-0.5), JsonValue::MakeNumber(1e300),
                                         JsonValue::MakeNumber(std::numeric_limits<double>::infinity())});
  // An indent of 0 writes a single line without spaces, whole numbers get no decimal point, and
  // infinity becomes null because JSON has no form for it.
  EXPECT_EQ(WriteJson(list, 0), "[0.1,12,-0.5,1e+300,null]");
}

TEST(JsonTest, WrittenDocumentsReadBackInBothLayouts) {
  // Indent 0 is the compact layout, 2 the indented one; the same document must survive both.
  for (int indent : {0, 2}) {
    JsonValue root;
    root.Insert("name", JsonValue::MakeString("a \"b\""));
    root.Insert("empty", JsonValue::MakeArray());
    root.Insert("none", JsonValue::MakeObject());
    JsonValue inner;
    inner.Insert("k", JsonValue::MakeNumber(1));
    root.Insert("list", JsonValue::MakeArray({JsonValue::MakeNumber(-3), JsonValue::MakeNumber(0.5),
                                              JsonValue::MakeBool(true), JsonValue(), std::move(inner)}));
    root.Insert("after", JsonValue::MakeString("order kept"));
    std::string text = WriteJson(root, indent);

    JsonValue back;
    std::string error;
    ASSERT_TRUE(ParseJson(text, back, error)) << error << "\n" << text;
    ASSERT_EQ(back.AsObject().size(), 5u);
    // The fifth member is still the one inserted last, so order survives writing and reading.
    EXPECT_EQ(back.AsObject()[4].first, "after");
    EXPECT_EQ(back.Find("name")->AsString(), "a \"b\"");
    EXPECT_TRUE(back.Find("empty")->IsArray());
    EXPECT_TRUE(back.Find("none")->IsObject());
    const JsonValue& list = *back.Find("list");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].AsNumber(), -3);
    EXPECT_EQ(list[1].AsNumber(), 0.5);
    EXPECT_TRUE(list[2].AsBool());
    EXPECT_TRUE(list[3].IsNull());
    EXPECT_EQ(list[4].Find("k")->AsInt(), 1);
    // In the compact layout find gives npos, the largest size_t, so the comparison is false as
    // wanted. In the indented one the first newline comes well before the last character.
    EXPECT_EQ(text.find('\n') < text.size() - 1, indent > 0) << text;  // indented: lines before the last
    // Only the indented layout ends with a newline.
    EXPECT_EQ(text.back() == '\n', indent > 0);
  }
}

TEST(JsonTest, EveryPrefixOfAValidDocumentFailsCleanly) {
  // The document is an object, so no prefix is complete before the final brace. A bare number
  // would not do: 1 is a valid prefix of 12. The text holds an escape, an exponent and literals,
  // so cuts also fall in the middle of those.
  const std::string text = R"({"levels": [{"message": "Hunt \u00e9 2", "kills": -1.5e2, "ok": true, "x": null}]})";
  // n = 0 covers the empty text, and the loop stops one short of the full length.
  for (std::size_t n = 0; n < text.size(); ++n) {
    JsonValue value;
    JsonError error;
    EXPECT_FALSE(ParseJson(text.substr(0, n), value, error)) << n;
    EXPECT_GE(error.line, 1);
    EXPECT_GE(error.column, 1);
  }
  JsonValue value;
  JsonError error;
  // The whole text parses, so the failures above come from the cuts alone.
  EXPECT_TRUE(ParseJson(text, value, error));
}

TEST(JsonTest, ArbitraryBytesNeverCrash) {
  // Seeded bytes (the same every run): the reader must fail or succeed, never misbehave.
  engine::Random random(12345);
  // Mixes JSON punctuation, letters found in literals, a raw newline and bytes of UTF-8 sequences,
  // so that the text gets past the first character more often than evenly random bytes would.
  static const char kAlphabet[] = "{}[]\":,0123456789.eE+-tfnrul\\ \n\xC3\xA9\x80";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // The upper bound is the index of the terminating NUL, so an index up to and including it
    // stays inside the array.
    for (int i = 0; i < 64; ++i) text += kAlphabet[random.Range(0, static_cast<int>(sizeof kAlphabet) - 1)];
    JsonValue value;
    JsonError error;
    // The result is ignored on purpose, as a random text may happen to be valid; reaching the end
    // of the loop is the test.
    ParseJson(text, value, error);
  }
  SUCCEED();
}

}  // namespace
