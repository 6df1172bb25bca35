#pragma once
// A short message over the game for a few seconds: the desktop draws the current one as a strip, the
// headless runner only keeps it for scripts to read. On a phone the store's plugin shows its own.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ToastBoard {
 public:
  /// A toast's text is cut to this many bytes (at a character boundary): it is one strip, not a page.
  static constexpr std::size_t kMaxTextBytes = 200;
  /// The longest a toast stays up, whatever the caller asks.
  static constexpr int kMaxSeconds = 30;

  struct Shown {
    std::string text;
    int seconds = 0;
    double at = 0;
    bool cancelled = false;
  };

  // `now` is the caller's real-time clock in seconds (the engine's unscaled time): a toast outlasts a pause.

  /// Replaces any toast on show. Control characters become spaces; seconds are held to 1 ... kMaxSeconds.
  void Show(const std::string& text, int seconds, double now);
  /// Takes the toast on show down at once; nothing when there is none.
  void Cancel(double now);
  /// The text on show at `now`, if any.
  std::optional<std::string> Current(double now) const;
  /// Seconds the current toast has left at `now` (0 when none).
  double SecondsLeft(double now) const;
  /// Every toast shown so far, oldest first (at most the last 64).
  const std::vector<Shown>& History() const { return history_; }

 private:
  std::vector<Shown> history_;
  std::optional<std::size_t> current_;
};

}  // namespace platform
