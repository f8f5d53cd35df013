/*
 * Overfills the log's ring of recent entries and checks what stays and how Contains matches by
 * level and message.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using Platform::Log;
using Platform::LogLevel;

TEST(Log, KeepsRecentEntriesInOrderAndDropsTheOldest) {
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    for (std::size_t i = 0; i < Log::RingCapacity + 2; ++i) Log::Info("line " + std::to_string(i));
    Log::Warning("last");
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), Log::RingCapacity);
    EXPECT_EQ(recent.front().message, "line 3");
    EXPECT_EQ(recent.back().level, LogLevel::Warning);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "last"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "last"));
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "line 0"));
}
