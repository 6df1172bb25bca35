/*
 * Keeps a history of toasts and the index of the latest one. Nothing runs on a timer: whether a
 * toast is still up is worked out from the time passed to each query, so all calls must use the
 * same clock.
 */
#include "platform/apps/Toast.h"

#include <algorithm>

namespace platform {

namespace {

/// Cuts at kMaxTextBytes without splitting a UTF-8 sequence, and flattens control characters.
std::string Clean(const std::string& text) {
  std::string out = text.substr(0, ToastBoard::kMaxTextBytes);
  // text[end] is the first byte cut off. With a two-byte character at bytes 199 and 200, end steps
  // back to 199 and the whole character goes.
  if (out.size() < text.size()) {
    std::size_t end = out.size();
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

}  // namespace

void ToastBoard::Show(const std::string& text, int seconds, double now) {
  constexpr std::size_t kKept = 64;
  if (history_.size() == kKept) {
    history_.erase(history_.begin());
    if (current_) current_ = *current_ == 0 ? std::nullopt : std::optional<std::size_t>(*current_ - 1);
  }
  history_.push_back({Clean(text), std::clamp(seconds, 1, kMaxSeconds), now, false});
  current_ = history_.size() - 1;
}

void ToastBoard::Cancel(double now) {
  if (!current_) return;
  // A toast whose time had already run out is not marked as cancelled in the history.
  if (SecondsLeft(now) > 0) history_[*current_].cancelled = true;
  current_.reset();
}

double ToastBoard::SecondsLeft(double now) const {
  if (!current_) return 0;
  const Shown& shown = history_[*current_];
  return std::max(0.0, shown.at + shown.seconds - now);
}

std::optional<std::string> ToastBoard::Current(double now) const {
  if (SecondsLeft(now) <= 0) return std::nullopt;
  return history_[*current_].text;
}

}  // namespace platform
