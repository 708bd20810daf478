// Decimal text read as std::from_chars reads it, on every build (the web build's library has no
// floating-point from_chars): what it takes, what it refuses, and the float range.
#include "engine/core/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Decimal, TakesWhatFromCharsTakes) {
    struct Case {
        const char* text;
        double value;
    };
    for (Case c : {Case{"0", 0}, Case{"320", 320}, Case{"-1.5", -1.5}, Case{"2.5", 2.5}, Case{".5", 0.5},
                   Case{"5.", 5}, Case{"1e3", 1000}, Case{"1.25E-2", 0.0125}, Case{"7e+1", 70}}) {
        double d = -99;
        EXPECT_TRUE(engine::parseDecimal(c.text, d)) << c.text;
        EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        float f = -99;
        EXPECT_TRUE(engine::parseDecimal(c.text, f)) << c.text;
        EXPECT_FLOAT_EQ(f, float(c.value)) << c.text;
    }
}

TEST(Decimal, RefusesWhatFromCharsRefuses) {
    for (const char* text : {"", "+1", " 1", "1 ", "0x10", "inf", "-inf", "nan", "1e", "e5", "-", ".",
                             "1.2.3", "12a", "1,5", "1e400", "--1"}) {
        double d = 0;
        EXPECT_FALSE(engine::parseDecimal(text, d)) << "'" << text << "'";
    }
}

TEST(Decimal, FloatRangeIsChecked) {
    float f = 0;
    EXPECT_TRUE(engine::parseDecimal("3e38", f));
    EXPECT_FALSE(engine::parseDecimal("4e38", f));
    EXPECT_FALSE(engine::parseDecimal("-1e39", f));
    // A view into a longer text reads only its own characters.
    std::string text = "12.5xyz";
    double d = 0;
    EXPECT_TRUE(engine::parseDecimal(std::string_view(text).substr(0, 4), d));
    EXPECT_DOUBLE_EQ(d, 12.5);
}

}  // namespace
