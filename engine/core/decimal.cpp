#include "engine/core/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

namespace {

// The grammar from_chars accepts, checked before strtod (which takes more, and reads the locale's
// decimal point; the game never sets a locale, so it is '.').
bool plainDecimal(std::string_view t) {
    size_t i = 0, n = t.size();
    if (i < n && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == n;
}

}  // namespace

bool parseDecimal(std::string_view text, double& out) {
    if (!plainDecimal(text)) return false;
    std::string copy(text);  // strtod needs the terminating zero
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseDecimal(std::string_view text, float& out) {
    double v = 0;
    if (!parseDecimal(text, v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

}  // namespace engine
