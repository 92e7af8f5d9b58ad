// The two ways the server writes a time: durations keep every hour digit.
#include <gtest/gtest.h>

#include "server/core/TimeText.h"

namespace {

TEST(TimeTextTest, DurationsShowTheRealHours)
{
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{-5, "00:00:00"}, Case{3661, "01:01:01"}, Case{359999, "99:59:59"},
                          Case{360000, "100:00:00"}, Case{960000, "266:40:00"}, Case{4320000, "1200:00:00"}})
        EXPECT_EQ(kvs::TimeText::duration(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(kvs::TimeText::dateTime(86400 + 3661), "1970-01-02 01:01:01");
}

}  // namespace
