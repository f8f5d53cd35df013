// The shared display formats and DataCenter.TimeAttackString in both forms.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/DataCenter.h"
#include "game/FormatUtils.h"

namespace Stackrise {
namespace {

TEST(TimeAttackString, WholeSeconds) {
    // Minutes are neither padded nor turned into hours, while seconds take two digits: 125 is 2 x
    // 60 + 5, so "2:05". Negative times show as zero. INT_MAX, 2147483647, is 35791394 x 60 + 7.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00"},  {-3, "0:00"},  {INT_MIN, "0:00"}, {1, "0:01"},     {59, "0:59"},
        {60, "1:00"}, {125, "2:05"}, {600, "10:00"},    {5999, "99:59"}, {INT_MAX, "35791394:07"},
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(DataCenter::TimeAttackString(time), expected) << time;
}

TEST(TimeAttackString, SecondsAreRoundedHalvesToEven) {
    // Rounding has to come before the split into minutes: 59.5 becomes 60 and then "1:00", where
    // the other order could give "0:60". The halves 0.5 and 58.5 go down to an even number, 1.5
    // goes up to 2, and 1e30 is held at INT_MAX.
    const std::pair<float, const char*> cases[] = {
        {0.4f, "0:00"},  {0.5f, "0:00"},   {1.5f, "0:02"},  {58.5f, "0:58"},
        {59.5f, "1:00"}, {119.6f, "2:00"}, {-0.6f, "0:00"}, {1e30f, "35791394:07"},
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(DataCenter::TimeAttackString(time), expected) << time;
}

TEST(FormatUtils, GroupedIntegerUsesOneSpaceBetweenGroups) {
    // The sign is no digit, so -999 gets no space. The magnitude of INT64_MIN does not fit in
    // int64_t, so negating the value first would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {-999, "-999"},
        {2147483647, "2 147 483 647"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FormatUtils::GroupedInteger(value), expected) << value;
}

TEST(FormatUtils, DecimalPaddingAndMultiplier) {
    EXPECT_EQ(FormatUtils::Decimal(5, 2), "05");
    // The width counts digits without the sign, and a longer number is not cut.
    EXPECT_EQ(FormatUtils::Decimal(-5, 2), "-05");
    EXPECT_EQ(FormatUtils::Decimal(123, 2), "123");
    EXPECT_EQ(FormatUtils::MinutesSeconds(2, 5), "2:05");
    EXPECT_EQ(FormatUtils::Multiplier(3), "x3");
}

}  // namespace
}  // namespace Stackrise
