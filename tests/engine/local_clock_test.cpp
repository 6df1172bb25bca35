// Dates typed into scripts: the two fixed forms only, every field in range, nothing that overflows.
#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"

namespace {

// Feeds the date parser one table of accepted texts and one list of refused ones. Accepted dates
// are compared through ToString, which always shows seconds, so a text without them must come out
// as ":00".
TEST(LocalClockTest, ParseTakesTheFixedFormsAndRefusesTheRest) {
  const std::pair<const char*, const char*> accepted[] = {
      {"2026-12-24 09:30", "2026-12-24 09:30:00"},
      {"2028-02-29 23:59:59", "2028-02-29 23:59:59"},
      {"0001-01-01 00:00", "0001-01-01 00:00:00"},
  };
  for (const auto& [text, shown] : accepted) {
    engine::LocalDateTime when;
    ASSERT_TRUE(engine::LocalClock::Parse(text, when)) << text;
    EXPECT_EQ(when.ToString(), shown);
  }
  // 2027 is no leap year, so its 29 February is refused while 2028's passes above. Single digits,
  // signs, a trailing space and a "T" are refused as well.
  for (const char* text : {"99999999999-01-01 00:00", "2026-02-30 10:00", "2027-02-29 10:00", "2026-13-01 10:00",
                           "2026-12-24 24:00", "2026-12-24 09:60", "2026-12-24 09:30:60", "2026-1-5 09:30",
                           "2026-12-24 9:30", "+2026-12-24 09:30", "2026-12-24 09:30 ", "2026-12-24T09:30", ""}) {
    engine::LocalDateTime when;
    EXPECT_FALSE(engine::LocalClock::Parse(text, when)) << text;
  }
}

}  // namespace
