/*
 * Cuts an event to fixed caps before it is recorded or queued, and renders one as a line of text.
 */
#include "platform/analytics/AnalyticsEvent.h"

namespace platform {

AnalyticsEvent Bounded(AnalyticsEvent event) {
  // Sizes are bytes, so a cut can split a UTF-8 character; the queue replaces the broken piece
  // when writing JSON.
  if (event.name.size() > kMaxEventNameLength) event.name.resize(kMaxEventNameLength);
  if (event.params.size() > kMaxParams) event.params.resize(kMaxParams);
  for (AnalyticsParam& p : event.params) {
    if (p.name.size() > kMaxParamNameLength) p.name.resize(kMaxParamNameLength);
    if (p.value.size() > kMaxParamValueLength) p.value.resize(kMaxParamValueLength);
  }
  return event;
}

std::string Describe(const AnalyticsEvent& event) {
  std::string text = event.name;
  for (const AnalyticsParam& p : event.params) text += " " + p.name + "=" + p.value;
  return text;
}

}  // namespace platform
