// The property the WAV clip fuzz target checks, shared with the test that replays kept inputs: any bytes
// either are refused with a std::runtime_error naming the clip or decode to a clip of exactly the asked
// format, a whole number of frames. Each input is decoded for the mixer's format (48 kHz stereo) and for
// 8 kHz mono, so both the up and the down conversions of channels and rate run.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>

#include "platform/core/audio/AudioClip.h"

namespace WavDecodeCheck {

enum class Outcome { Refused, Decoded, Broken };

inline Outcome DecodeAs(std::span<const std::uint8_t> bytes, Platform::AudioFormat target) {
    try {
        const auto clip = Platform::AudioClip::FromWav(bytes, "fuzz", target);
        const bool whole = clip && clip->Format() == target &&
                           clip->Samples().size() == std::size_t(clip->Frames()) * std::size_t(target.channels);
        return whole ? Outcome::Decoded : Outcome::Broken;
    } catch (const std::runtime_error&) {
        return Outcome::Refused;
    } catch (const std::exception&) {
        return Outcome::Broken;  // the decoder promises runtime_error only
    }
}

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Outcome mixer = DecodeAs(bytes, {});
    const Outcome small = DecodeAs(bytes, {8000, 1});
    if (mixer == Outcome::Broken || small == Outcome::Broken || mixer != small) return Outcome::Broken;
    return mixer;
}

}  // namespace WavDecodeCheck
