// NoiseSource: white noise from a fixed seed (xorshift32), so every build synthesises the same samples
// on every compiler and library (the standard distributions are not specified bit for bit).
#pragma once

#include <cstdint>

namespace SoundGen {

class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1).
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state >> 8) / 8388608.0f - 1.0f;  // 24 bits of mantissa
    }

private:
    std::uint32_t _state;
};

}  // namespace SoundGen
