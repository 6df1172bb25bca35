// Arguments from text (button bindings, delayed calls, scripts) reach an operation only as plain decimal
// numbers of its kind.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/core/Ops.h"

using namespace engine;

namespace {

// Converts texts into the int or float an operation asks for and checks both the verdict and the
// type held by the resulting variant. Refused rows stop at the verdict, so their expected value is
// not read.
TEST(OpsTest, ConvertArgReadsPlainDecimalTextAndRefusesTheRest) {
  struct Case {
    std::string text;
    ArgKind kind;
    bool ok;
    double expected = 0;
  };
  // Range counts as well as form: "99999999999" does not fit an int, and "1e60" fits a double but
  // not a float.
  const Case cases[] = {
      {"12", ArgKind::Int, true, 12},     {"-7", ArgKind::Int, true, -7},
      {"+3", ArgKind::Int, true, 3},      {"0x10", ArgKind::Int, false},
      {"12abc", ArgKind::Int, false},     {"1.5", ArgKind::Int, false},
      {"", ArgKind::Int, false},          {"99999999999", ArgKind::Int, false},
      {"1.5", ArgKind::Float, true, 1.5}, {"-2e2", ArgKind::Float, true, -200},
      {"inf", ArgKind::Float, false},     {"nan", ArgKind::Float, false},
      {"0x1p3", ArgKind::Float, false},   {"2.5f", ArgKind::Float, false},
      {" 3", ArgKind::Float, false},      {"1e60", ArgKind::Float, false},
  };
  for (const Case& c : cases) {
    OpArg out;
    EXPECT_EQ(ConvertArg(std::string(c.text), c.kind, out), c.ok) << "'" << c.text << "' as " << ToString(c.kind);
    if (!c.ok) continue;
    if (c.kind == ArgKind::Int) {
      // The held type must match exactly. The assertion ends the test before std::get could throw
      // on a wrong one.
      ASSERT_TRUE(std::holds_alternative<int>(out)) << c.text;
      EXPECT_EQ(std::get<int>(out), static_cast<int>(c.expected)) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<float>(out)) << c.text;
      EXPECT_FLOAT_EQ(std::get<float>(out), static_cast<float>(c.expected)) << c.text;
    }
  }
}

}  // namespace
