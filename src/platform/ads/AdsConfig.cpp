/*
 * Turns JSON settings into an AdsConfig, strictly: an unknown field, a wrong type or a value out
 * of range stops the read with one error line. LoadAdsConfig reads a bounded amount of the file
 * and passes the text to ParseAdsConfig, which walks the top-level fields and hands each unit to
 * ReadUnit. The caller's config is replaced only after the whole text has passed, so a failure
 * leaves it untouched. Fields left out keep the defaults of AdsConfig and UnitRule.
 */
#include "platform/ads/AdsConfig.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"

namespace platform::ads {

const char* ToString(FillRule rule) {
  switch (rule) {
    case FillRule::Fills: return "fills";
    case FillRule::Fails: return "fails";
    case FillRule::FailsThenFills: return "failsThenFills";
    case FillRule::Never: return "never";
  }
  return "fills";
}

// Compares with the names ToString gives, so reading and printing agree; the match is exact, case
// included, and out keeps its value when nothing matches. A new rule must be added to the list
// here as well as to ToString.
bool ParseFillRule(std::string_view text, FillRule& out) {
  for (FillRule rule : {FillRule::Fills, FillRule::Fails, FillRule::FailsThenFills, FillRule::Never})
    if (text == ToString(rule)) {
      out = rule;
      return true;
    }
  return false;
}

namespace {

bool ReadSeconds(const JsonValue& v, const std::string& where, double& out, std::string& error) {
  // NaN would slip through both range comparisons, since each is false for it, so the finite check
  // is needed.
  if (!v.IsNumber() || !std::isfinite(v.AsNumber()) || v.AsNumber() < 0 || v.AsNumber() > AdsConfig::kMaxSeconds) {
    error = where + ": seconds from 0 to " + std::to_string(static_cast<int>(AdsConfig::kMaxSeconds)) + " expected";
    return false;
  }
  out = v.AsNumber();
  return true;
}

bool ReadText(const JsonValue& v, const std::string& where, std::size_t maxLength, std::string& out,
              std::string& error) {
  // The limit counts bytes, so a text with multi-byte UTF-8 characters may hold fewer characters
  // than maxLength.
  if (!v.IsString() || v.AsString().size() > maxLength) {
    error = where + ": a text of at most " + std::to_string(maxLength) + " bytes expected";
    return false;
  }
  out = v.AsString();
  return true;
}

// May leave rule half filled when it fails; ParseAdsConfig passes a local one and drops it.
bool ReadUnit(const JsonValue& v, const std::string& where, UnitRule& rule, std::string& error) {
  if (!v.IsObject()) {
    error = where + ": an object expected";
    return false;
  }
  for (const auto& [key, value] : v.AsObject()) {
    const std::string at = where + "." + key;
    if (key == "fill") {
      if (!value.IsString() || !ParseFillRule(value.AsString(), rule.fill)) {
        error = at + ": one of fills, fails, failsThenFills, never expected";
        return false;
      }
    } else if (key == "message") {
      if (!ReadText(value, at, AdsConfig::kMaxMessageLength, rule.message, error)) return false;
    } else if (key == "failCount") {
      if (!value.IsInt() || value.AsInt() < 0 || value.AsInt() > AdsConfig::kMaxFailCount) {
        error = at + ": a whole number from 0 to " + std::to_string(AdsConfig::kMaxFailCount) + " expected";
        return false;
      }
      rule.failCount = value.AsInt();
    } else if (key == "latencySeconds") {
      // A negative latency is refused here, so the default of -1, meaning the network's own
      // latency, comes only from leaving the field out.
      if (!ReadSeconds(value, at, rule.latencySeconds, error)) return false;
    } else {
      error = at + ": unknown field";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseAdsConfig(std::string_view text, AdsConfig& out, std::string& error) {
  JsonValue root;
  JsonOptions options;
  options.maxBytes = AdsConfig::kMaxFileBytes;
  // The settings nest three objects deep (top, units, one unit), well inside this limit.
  options.maxDepth = 8;
  if (!ParseJson(text, root, error, options)) return false;
  if (!root.IsObject()) {
    error = "an object expected at the top";
    return false;
  }
  AdsConfig config;
  for (const auto& [key, value] : root.AsObject()) {
    if (key == "enabled") {
      if (!value.IsBool()) {
        error = "enabled: true or false expected";
        return false;
      }
      config.enabled = value.AsBool();
    } else if (key == "fillUnlisted") {
      if (!value.IsBool()) {
        error = "fillUnlisted: true or false expected";
        return false;
      }
      config.fillUnlisted = value.AsBool();
    } else if (key == "latencySeconds") {
      if (!ReadSeconds(value, key, config.latencySeconds, error)) return false;
    } else if (key == "videoSeconds") {
      if (!ReadSeconds(value, key, config.videoSeconds, error)) return false;
    } else if (key == "closeButtonSeconds") {
      if (!ReadSeconds(value, key, config.closeButtonSeconds, error)) return false;
    } else if (key == "autoCloseSeconds") {
      if (!ReadSeconds(value, key, config.autoCloseSeconds, error)) return false;
    } else if (key == "paidCurrency") {
      if (!ReadText(value, key, 8, config.paidCurrency, error)) return false;
    } else if (key == "paidValue") {
      if (!value.IsInt() || value.AsInt() < 0) {
        error = "paidValue: a whole number of at least 0 expected";
        return false;
      }
      config.paidValue = value.AsInt();
    } else if (key == "units") {
      if (!value.IsObject()) {
        error = "units: an object of unit ids expected";
        return false;
      }
      if (value.size() > AdsConfig::kMaxUnits) {
        error = "units: at most " + std::to_string(AdsConfig::kMaxUnits) + " units";
        return false;
      }
      for (const auto& [id, unit] : value.AsObject()) {
        if (id.empty() || id.size() > AdsConfig::kMaxIdLength) {
          error = "units: a unit id of 1 to " + std::to_string(AdsConfig::kMaxIdLength) + " bytes expected";
          return false;
        }
        UnitRule rule;
        if (!ReadUnit(unit, "units." + id, rule, error)) return false;
        config.units[id] = rule;
      }
    } else {
      error = key + ": unknown field";
      return false;
    }
  }
  out = std::move(config);
  return true;
}

bool LoadAdsConfig(const std::string& path, AdsConfig& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string text;
  // One byte more than allowed: a file of 65537 bytes or longer fills the buffer and is refused,
  // while one of exactly 65536 leaves a byte unused and passes.
  text.resize(AdsConfig::kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short file ends the read early, and gcount gives the bytes that did arrive.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > AdsConfig::kMaxFileBytes) {
    error = path + ": larger than " + std::to_string(AdsConfig::kMaxFileBytes) + " bytes";
    return false;
  }
  if (!ParseAdsConfig(text, out, error)) {
    // Prefixes the path, giving lines such as data/ads.json: units.a.failCount: a whole number
    // from 0 to 1000 expected.
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace platform::ads
