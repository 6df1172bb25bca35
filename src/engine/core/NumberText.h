#pragma once

#include <string_view>

namespace engine {

// Numbers typed by people (options, scripts, button arguments): plain decimal only. An optional sign,
// then digits; reals may carry a fraction and an exponent. Hex, "inf", "nan", blanks and trailing
// characters are refused, and so is anything that does not fit the target type.
bool ParseWhole(std::string_view text, long long& value);
bool ParseWhole(std::string_view text, int& value);
bool ParseReal(std::string_view text, double& value);
bool ParseReal(std::string_view text, float& value);

}  // namespace engine
