// The dumps' JSON writer: escaping, number forms and nesting, read back by a strict reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/JsonReader.h"
#include "app/headless/JsonWriter.h"

using headless::JsonWriter;

namespace {

struct QuoteCase {
  std::string text;
  std::string quoted;
};

TEST(JsonWriterTest, QuoteEscapesWhatJsonRequires) {
  // The NUL case passes its length, 9, because a string made from the bare literal would stop
  // after "nul". DEL (0x7f) is expected as an escape too.
  const QuoteCase cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"two\nlines\ttab\r", R"("two\nlines\ttab\r")"},
      {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
      {"\x1f\x7f", R"("\u001f\u007f")"},
      {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},  // UTF-8 passes through
      {"", R"("")"},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(JsonWriter::Quote(c.text), c.quoted);
    testjson::Value value;
    std::string error;
    // The exact text above fixes the escapes chosen, and reading it back proves they still mean
    // the original bytes.
    ASSERT_TRUE(testjson::Parse(JsonWriter::Quote(c.text), value, error)) << error;
    EXPECT_EQ(value.string, c.text);
  }
}

TEST(JsonWriterTest, NumbersReadBackExactlyAndNonFiniteIsNull) {
  // The float overload must print the shortest digits for a float: 0.1f widened to double would
  // print as about 0.10000000149.
  EXPECT_EQ(JsonWriter::Number(0.1f), "0.1");
  EXPECT_EQ(JsonWriter::Number(0.1), "0.1");
  EXPECT_EQ(JsonWriter::Number(-2.5f), "-2.5");
  EXPECT_EQ(JsonWriter::Number(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(JsonWriter::Number(std::numeric_limits<float>::infinity()), "null");
  // Equality is exact, with no tolerance, so too few digits would fail. 3.4e38f lies just under
  // the largest float.
  for (float value : {1.0f / 3.0f, 123456.789f, 1e-30f, 3.4e38f})
    EXPECT_EQ(std::strtof(JsonWriter::Number(value).c_str(), nullptr), value);
}

TEST(JsonWriterTest, NestedDocumentIsValidJsonInBothLayouts) {
  for (int indent : {0, 2}) {
    JsonWriter json(indent);
    json.BeginObject();
    json.Key("name").String("a \"b\"");
    json.Key("empty").BeginArray().EndArray();
    json.Key("none").BeginObject().EndObject();
    // One chain covers the value kinds, including an object opened and closed while its parent
    // array is still open, so commas must resume correctly.
    json.Key("list").BeginArray().Int(-3).Float(0.5).Bool(true).Null().BeginObject().Key("k").Int(1).EndObject();
    json.EndArray();
    json.EndObject();

    testjson::Value root;
    std::string error;
    ASSERT_TRUE(testjson::Parse(json.str(), root, error)) << error << "\n" << json.str();
    EXPECT_EQ(root.Get("name")->string, "a \"b\"");
    EXPECT_TRUE(root.Get("empty")->items.empty());
    EXPECT_EQ(root.Get("none")->kind, testjson::Value::Kind::Object);
    const auto& list = root.Get("list")->items;
    // Stops here on a wrong size, since the lines below index up to list[4].
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].number, -3);
    EXPECT_EQ(list[1].number, 0.5);
    EXPECT_TRUE(list[2].boolean);
    EXPECT_EQ(list[3].kind, testjson::Value::Kind::Null);
    EXPECT_EQ(list[4].Get("k")->number, 1);
    // Indent 0 keeps the document on one line, while indent 2 must break it.
    EXPECT_EQ(json.str().find('\n') != std::string::npos, indent > 0);
  }
}

}  // namespace
