#pragma once
// The local wall clock. Settable, so tests and scripts decide what day and time it is; once set it
// advances with the engine's real time.
#include <optional>
#include <string>

namespace engine {

/// A local date and time broken into fields.
struct LocalDateTime {
  int year = 2026, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int weekday = 4;  // 0 = Sunday
  double SecondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second; }
  /// "Monday" ... "Sunday".
  std::string WeekdayName() const;
  /// "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;
};

class LocalClock {
 public:
  /// The current local time: the set time plus the real time since it was set, or the system clock.
  LocalDateTime Now() const;
  /// Seconds since the Unix epoch in local time terms (for stamps and day arithmetic).
  double NowSeconds() const;
  void Set(const LocalDateTime& when, double engineRealTime);
  void Clear() { set_.reset(); }
  bool IsSet() const { return set_.has_value(); }
  /// Called by the frame function with the engine's real time.
  void Advance(double engineRealTime) { realNow_ = engineRealTime; }

  /// Parses "YYYY-MM-DD HH:MM[:SS]"; false on a malformed or impossible date.
  static bool Parse(const std::string& text, LocalDateTime& out);
  static LocalDateTime FromSeconds(double secondsSinceEpoch);
  static double ToSeconds(const LocalDateTime& when);

 private:
  struct SetPoint {
    double seconds;
    double engineRealTime;
  };
  std::optional<SetPoint> set_;
  double realNow_ = 0;
};

}  // namespace engine
