#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// from_chars takes a minus but no plus; a sign followed by another sign is not a number.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <class T>
bool FromChars(std::string_view text, T& value) {
  text = WithoutPlus(text);
  if (text.empty()) return false;
  T parsed{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || stop != end) return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseWhole(std::string_view text, long long& value) { return FromChars(text, value); }

bool ParseWhole(std::string_view text, int& value) { return FromChars(text, value); }

bool ParseReal(std::string_view text, double& value) {
  double parsed = 0;
  // chars_format::general reads decimal forms only; infinities and NaN are spelled out and refused here.
  if (!FromChars(text, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseReal(std::string_view text, float& value) {
  double parsed = 0;
  if (!ParseReal(text, parsed) || std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(parsed);
  return true;
}

}  // namespace engine
