// The raster clock's sum converts to seconds: the time inside its scopes counts, the time between them
// does not, and a Take starts the next sum from zero.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sdl/RasterClock.h"

namespace {

using Platform::Sdl::RasterClock;

void Busy(std::chrono::milliseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(RasterClockTest, SumsTheTimeInsideItsScopesInSeconds) {
    (void)RasterClock::Take();  // starts the clock, as the platform does after its loading frame
    Busy(std::chrono::milliseconds(20));  // outside any scope: not counted
    for (int i = 0; i < 2; ++i) {
        RasterClock::Scope raster;
        Busy(std::chrono::milliseconds(15));
    }
    const double seconds = RasterClock::Take();
    // A loaded machine may stretch the busy loops, never shorten them.
    EXPECT_GE(seconds, 0.029);
    EXPECT_LT(seconds, 0.030 + 0.020) << "the 20 ms outside the scopes must not count";
    EXPECT_LT(RasterClock::Take(), 0.001) << "Take starts again from zero";
}

}  // namespace
