// RoundToNearest against std::lround: halves, the float just below a half, negatives, the edges of the
// int range, NaN and infinities, and every float of a sweep over the texture-coordinate range; and the
// colour channels' bytes (ToSdlColor) against clamping, scaling and rounding each channel half up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/PixelRounding.h"
#include "platform/sdl/SceneRenderer.h"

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

// A channel's byte the plain way: clamped to 0..1 (NaN to 0), scaled to 255, half added in float (so
// the float just below a half step rounds up, as the frames have always drawn it), truncated.
std::uint8_t ChannelByte(float channel) {
    if (std::isnan(channel)) return 0;
    return static_cast<std::uint8_t>(std::floor(Platform::Clamp01(channel) * 255.0f + 0.5f));
}

TEST(PixelRoundingTest, ColourChannelsBecomeTheirRoundedClampedBytes) {
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -0.0f, 0.5f / 255.0f,
                             std::nextafter(0.5f / 255.0f, 0.0f), 254.5f / 255.0f, 1.0f, 2.0f, -1.0f};
    std::vector<float> channels(std::begin(special), std::end(special));
    for (std::uint32_t bits = 0x3A000000u; bits <= 0x3F900000u; bits += 61) channels.push_back(FromBits(bits));
    int mismatches = 0;
    for (std::size_t i = 0; i + 3 < channels.size() && mismatches < 5; ++i) {
        const Platform::Color color{channels[i], channels[i + 1], -channels[i + 2], channels[i + 3]};
        const SDL_Color bytes = Platform::Sdl::ToSdlColor(color);
        const std::uint8_t expected[4] = {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b),
                                          ChannelByte(color.a)};
        const std::uint8_t got[4] = {bytes.r, bytes.g, bytes.b, bytes.a};
        for (int channel = 0; channel < 4; ++channel) {
            if (got[channel] != expected[channel]) {
                ADD_FAILURE() << "channel " << channel << " of colour " << i << ": " << int{got[channel]}
                              << " for " << int{expected[channel]};
                ++mismatches;
            }
        }
    }
}

}  // namespace
