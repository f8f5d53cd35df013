// DisplacementTexture: seamless ripples for the undo distortion.
#include "effects/DisplacementTexture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Stackrise {
namespace {

// Make draws random phases for two sets of sine waves, sums each set at every pixel and stores the
// results as the red and green bytes of a texture. One generator state runs through both sets, so
// the seed alone fixes the waves and the order of the draws matters.
constexpr float kTwoPi = 6.2831853f;
constexpr int kWaves = 4;  // waves summed per channel

struct Wave {
    int cyclesX;  // whole periods across the tile, so it wraps without a seam
    int cyclesY;
    float phase;  // radians
};

// A small deterministic generator: the texture must be the same on every run.
float NextPhase(std::uint32_t& state) {
    // Unsigned arithmetic wraps, and the upper 24 bits fit a float exactly, so the fraction stays
    // below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * kTwoPi;
}

std::array<Wave, kWaves> MakeWaves(std::uint32_t& state, int offset) {
    std::array<Wave, kWaves> waves{};
    // Offset 0 gives the cycle pairs (1,1), (2,3), (3,1), (1,3); offset 1 gives (2,2), (3,4),
    // (1,2), (2,4), so the two channels ripple differently.
    for (int i = 0; i < kWaves; ++i)
        waves[static_cast<std::size_t>(i)] = {1 + (i + offset) % 3, 1 + (2 * i + offset) % 4,
                                              NextPhase(state)};
    return waves;
}

// −1..1 at a point of the unit tile.
float Sample(const std::array<Wave, kWaves>& waves, float u, float v) {
    float sum = 0.0f;
    for (const Wave& wave : waves)
        sum +=
            std::sin(kTwoPi * (static_cast<float>(wave.cyclesX) * u + static_cast<float>(wave.cyclesY) * v) +
                     wave.phase);
    return sum / static_cast<float>(kWaves);
}

std::uint8_t ToByte(float signedValue) {
    // −1 becomes 0, 0 becomes 128 (127.5 rounded up) and 1 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround((signedValue + 1.0f) * 127.5f), 0l, 255l));
}

}  // namespace

std::shared_ptr<Platform::Texture> DisplacementTexture::Make(int size, std::uint32_t seed) {
    size = std::max(size, 1);
    std::uint32_t state = seed;
    const auto red = MakeWaves(state, 0);
    const auto green = MakeWaves(state, 1);
    Platform::Image image;
    image.width = size;
    image.height = size;
    image.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Dividing by size, not size − 1, leaves the last column one step short of 1, where
            // the pattern repeats column 0.
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>((y * size + x) * 4)];
            pixel[0] = ToByte(Sample(red, u, v));
            pixel[1] = ToByte(Sample(green, u, v));
            pixel[2] = 128;
            pixel[3] = 255;
        }
    }
    auto texture = Platform::Texture::Create(kName, std::move(image));
    texture->SetFilter(Platform::TextureFilter::Bilinear);
    return texture;
}

}  // namespace Stackrise
