/*
 * Converts between calendar fields and a count of seconds since 1970-01-01, and answers what time
 * it is from either a set point or the system clock. Everything passes through that count: a
 * reading becomes seconds first, then fields again, which also works out the weekday. The seconds
 * describe local wall time, with no time zone or daylight saving correction, so each day is
 * exactly 86400 of them.
 */
#include "engine/core/LocalClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080,
  // and 584388 + 135080 - 719468 gives day 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Integer division truncates toward zero, so negative values are shifted first to round down and
  // keep doe within 0..146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

std::string LocalDateTime::WeekdayName() const {
  static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // The double modulo brings negative values into range as well: -1 gives Saturday.
  return names[((weekday % 7) + 7) % 7];
}

std::string LocalDateTime::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

double LocalClock::ToSeconds(const LocalDateTime& when) {
  return static_cast<double>(DaysFromCivil(when.year, when.month, when.day)) * 86400.0 + when.hour * 3600.0 +
         when.minute * 60.0 + when.second;
}

LocalDateTime LocalClock::FromSeconds(double secondsSinceEpoch) {
  long long total = static_cast<long long>(std::floor(secondsSinceEpoch));
  // Days round down before 1970 too, so rest is never negative: -1 second gives day -1 and rest
  // 86399, which is 23:59:59.
  long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
  long long rest = total - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

double LocalClock::NowSeconds() const {
  // Only the real time elapsed since Set is added, so the set time stands still until Advance is
  // called.
  if (set_) return set_->seconds + (realNow_ - set_->engineRealTime);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
  return ToSeconds(t);
}

LocalDateTime LocalClock::Now() const { return FromSeconds(NowSeconds()); }

void LocalClock::Set(const LocalDateTime& when, double engineRealTime) {
  set_ = SetPoint{ToSeconds(when), engineRealTime};
  // Without this, the difference in NowSeconds would use a stale reading until the next Advance.
  realNow_ = engineRealTime;
}

bool LocalClock::Parse(const std::string& text, LocalDateTime& out) {
  // Fixed widths, digits only: "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS". Nothing longer is read,
  // so no field can overflow on its way in.
  const bool withSeconds = text.size() == 19;
  // The length check comes first because it keeps the loop below inside the pattern; a text of 16
  // characters simply stops before the seconds.
  if (text.size() != 16 && !withSeconds) return false;
  const char* pattern = "dddd-dd-dd dd:dd:dd";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  auto number = [&](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  LocalDateTime t;
  t.year = number(0, 4);
  t.month = number(5, 2);
  t.day = number(8, 2);
  t.hour = number(11, 2);
  t.minute = number(14, 2);
  t.second = withSeconds ? number(17, 2) : 0;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  // An impossible day rolls over into the next month, so 31 April comes back as 1 May and fails
  // the comparison. The round trip also fills in the weekday, which is why check is returned
  // rather than t. On failure, out is left as it was.
  LocalDateTime check = FromSeconds(ToSeconds(t));
  if (check.day != t.day || check.month != t.month) return false;  // e.g. 31 April
  out = check;
  return true;
}

}  // namespace engine
