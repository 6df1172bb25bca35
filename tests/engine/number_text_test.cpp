// The one reader of numbers typed by people: what it takes and what it refuses.
#include <gtest/gtest.h>

#include "engine/core/NumberText.h"

using namespace engine;

// Runs the whole-number and the real-number reader over tables of short texts, checking the
// verdict and the target variable together. Each table target starts at -1, a value no accepted
// row holds, so a refused text that still wrote something would show. Calls with an int and a
// float target then check that the limits are those of the variable's own type.
TEST(NumberText, WholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    long long value;
  };
  const Case cases[] = {
      {"0", true, 0},      {"42", true, 42},   {"-7", true, -7}, {"+7", true, 7},
      {"", false, 0},      {"+", false, 0},    {"+-1", false, 0}, {"1.5", false, 0},
      {" 1", false, 0},    {"1 ", false, 0},   {"0x10", false, 0}, {"12abc", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    long long value = -1;
    EXPECT_EQ(ParseWhole(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -1) << "a refused number leaves the target alone: " << c.text;
  }
  int small = 0;
  EXPECT_TRUE(ParseWhole("2147483647", small));
  EXPECT_EQ(small, 2147483647);
  // One above the largest int; the text below is one under the smallest.
  EXPECT_FALSE(ParseWhole("2147483648", small)) << "outside 32 bits";
  EXPECT_FALSE(ParseWhole("-2147483649", small));
}

TEST(NumberText, RealNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // "1e999" is well formed but beyond the range of a double, so it is refused instead of turning
  // into infinity.
  const Case cases[] = {
      {"1", true, 1},        {"-0.25", true, -0.25}, {"+2.5", true, 2.5}, {"1e3", true, 1000},
      {".5", true, 0.5},     {"", false, 0},         {"0x1p3", false, 0}, {"inf", false, 0},
      {"-inf", false, 0},    {"nan", false, 0},      {"1e999", false, 0}, {" 1", false, 0},
      {"1.0s", false, 0},    {"--1", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseReal(c.text, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -1) << c.text;
  }
  float f = 0;
  EXPECT_TRUE(ParseReal("3.5", f));
  EXPECT_FLOAT_EQ(f, 3.5f);
  EXPECT_FALSE(ParseReal("1e39", f)) << "finite as a double, too big for a float";
}
