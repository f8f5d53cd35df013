// WavFile: writes interleaved float PCM as a RIFF/WAVE file, 16-bit integer or 32-bit float, and reads
// a file's header (rate, channels, encoding, frames) without decoding it. Decoding a file into a clip is
// AudioClip::FromWav / LoadWav. Used by the content generator (the game's clips), by AudioCapture (what
// the mixer played) and by tests that measure either. Errors throw std::runtime_error naming the file.
// Depends on AudioClip.h (AudioFormat) and the standard library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/audio/AudioClip.h"

namespace Platform {

// How samples are stored in a written file.
enum class WavEncoding {
    Pcm16,    // 16-bit signed integer: half the size, what every player reads; values clip at full scale
    Float32,  // 32-bit IEEE float: exact, values beyond full scale survive (for measuring)
};

// What a WAV header says.
struct WavInfo {
    AudioFormat format;
    WavEncoding encoding = WavEncoding::Pcm16;
    std::int64_t frames = 0;
};

class WavFile {
public:
    static constexpr std::size_t HeaderBytes = 44;  // RIFF, fmt and data chunk headers as written here

    // The whole file image of the samples (interleaved, format.channels per frame).
    [[nodiscard]] static std::vector<std::uint8_t> Encode(std::span<const float> samples, AudioFormat format,
                                                          WavEncoding encoding = WavEncoding::Pcm16);
    // Writes the file image, creating missing parent folders; throws when it cannot be written whole.
    static void Write(const std::filesystem::path& path, std::span<const float> samples, AudioFormat format,
                      WavEncoding encoding = WavEncoding::Pcm16);

    // The header as Encode writes it for the given frame count (streamed files patch it at the end).
    [[nodiscard]] static std::vector<std::uint8_t> Header(AudioFormat format, WavEncoding encoding,
                                                          std::int64_t frames);
    // Appends the encoded samples to bytes.
    static void AppendSamples(std::vector<std::uint8_t>& bytes, std::span<const float> samples,
                              WavEncoding encoding);

    // Reads the header of a file written by this class or by common tools (PCM 16 or float 32 only).
    [[nodiscard]] static WavInfo ReadInfo(const std::filesystem::path& path);

    [[nodiscard]] static int BytesPerSample(WavEncoding encoding) {
        return encoding == WavEncoding::Pcm16 ? 2 : 4;
    }
};

}  // namespace Platform
