#pragma once
// One analytics event: a name and its parameters, in the order the sender gave them. Every value is text.
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AnalyticsParam {
  std::string name;
  std::string value;
  bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;
  bool operator==(const AnalyticsEvent&) const = default;
};

/// Caps on what one event may carry; longer names and values are cut, further parameters dropped.
inline constexpr std::size_t kMaxEventNameLength = 40;
inline constexpr std::size_t kMaxParamNameLength = 40;
inline constexpr std::size_t kMaxParamValueLength = 100;
inline constexpr std::size_t kMaxParams = 25;

/// The event cut to the caps above.
AnalyticsEvent Bounded(AnalyticsEvent event);

/// "EVENT P1=V1 P2=V2": how the log and the automation commands show an event.
std::string Describe(const AnalyticsEvent& event);

}  // namespace platform
