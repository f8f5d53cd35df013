// RoundToNearest against std::lround: halves, the float just below a half, negatives, the edges of the
// int range, NaN and infinities, and every float of a sweep over the texture-coordinate range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/sdl/PixelRounding.h"

using Platform::Sdl::RoundToNearest;

namespace {

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(PixelRoundingTest, AnswersAsLroundOnTheCasesThatTripRoundingShortcuts) {
    const float below = std::nextafter(0.5f, 0.0f);  // floor(x + 0.5) would give 1
    const float cases[] = {0.0f,        -0.0f,       0.5f,          1.5f,          2.5f,         -0.5f,
                           -1.5f,       below,       -below,        0.49999997f,   8388607.5f,   8388609.0f,
                           16777217.0f, 2147483520.0f, -2147483648.0f, 2147483648.0f, 1e20f,      -1e20f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                           255.49998f,  255.5f,      1023.99994f};
    for (const float value : cases) EXPECT_EQ(RoundToNearest(value), std::lround(value)) << value;
}

TEST(PixelRoundingTest, AnswersAsLroundOnEveryFloatOfASweep) {
    // Every 97th float from 0 up past 2^25, both signs: the sources' coordinates (uv × size) lie there.
    int mismatches = 0;
    for (std::uint32_t bits = 0; bits < 0x4C000000u && mismatches < 5; bits += 97) {
        for (const float value : {FromBits(bits), -FromBits(bits)}) {
            if (RoundToNearest(value) != std::lround(value)) {
                ADD_FAILURE() << "differs at " << value;
                ++mismatches;
            }
        }
    }
}

}  // namespace
