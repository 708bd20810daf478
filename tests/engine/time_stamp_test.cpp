// UTC time stamps: the two formats at fixed instants, and the current time in the right shape.
#include "engine/core/time_stamp.h"

#include <gtest/gtest.h>

#include <regex>

TEST(TimeStamp, FormatsAFixedInstantInUtc) {
    struct Case {
        std::int64_t seconds;
        const char* iso;
        const char* file;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z", "19700101T000000Z"},
        {1798195387, "2026-12-25T10:43:07Z", "20261225T104307Z"},
        {951782400, "2000-02-29T00:00:00Z", "20000229T000000Z"},  // a leap day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utcIsoTime(c.seconds), c.iso);
        EXPECT_EQ(engine::utcFileTime(c.seconds), c.file);
    }
}

TEST(TimeStamp, NowHasTheShapeOfEachFormat) {
    EXPECT_TRUE(std::regex_match(engine::utcIsoTime(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    EXPECT_TRUE(std::regex_match(engine::utcFileTime(), std::regex(R"(\d{8}T\d{6}Z)")));
}
