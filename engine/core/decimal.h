// Decimal numbers read from text the way std::from_chars reads them: the whole text, an optional
// '-', digits with an optional fraction and exponent, nothing else (no '+', no white space, no
// hexadecimal, no "inf" or "nan"). The web build's C++ library has no floating-point from_chars.
#pragma once

#include <string_view>

namespace engine {

/// False (out untouched or partly set) when the text is not such a number or out of range.
bool parseDecimal(std::string_view text, double& out);
bool parseDecimal(std::string_view text, float& out);

}  // namespace engine
