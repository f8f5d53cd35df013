// AudioClip: a sound held in memory as interleaved float PCM (-1..1) with its sample rate and channel
// count. WAV files (PCM 8/16/24/32-bit integer or 32/64-bit float, 1-8 channels, plain or extensible
// format) are decoded once, at load, to the format the mixer plays (AudioFormat: 48 kHz stereo by
// default), so playing never converts. Clips are shared read-only between players (std::shared_ptr).
// Decoding errors throw std::runtime_error with a text naming the clip and the fault.
// Depends on the standard library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Sample rate and channel count of PCM data.
struct AudioFormat {
    int sampleRate = 48000;  // frames per second
    int channels = 2;        // interleaved channels per frame
    bool operator==(const AudioFormat&) const = default;
};

// An immutable sound.
class AudioClip {
public:
    // Takes interleaved samples; throws std::invalid_argument for a rate or channel count below 1 or a
    // sample count that is not a whole number of frames.
    AudioClip(std::string name, std::vector<float> samples, AudioFormat format);

    // Decodes a WAV file image and converts it to the target format (channels mixed or duplicated,
    // sample rate converted by linear interpolation).
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromWav(std::span<const std::uint8_t> bytes,
                                                                  std::string name, AudioFormat target = {});
    // Reads and decodes a WAV file; the clip is named after the file's stem.
    [[nodiscard]] static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path,
                                                                  AudioFormat target = {});

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] AudioFormat Format() const { return _format; }
    [[nodiscard]] int SampleRate() const { return _format.sampleRate; }
    [[nodiscard]] int Channels() const { return _format.channels; }
    [[nodiscard]] std::int64_t Frames() const { return _frames; }
    // Seconds.
    [[nodiscard]] double Length() const { return static_cast<double>(_frames) / _format.sampleRate; }
    [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }

private:
    std::string _name;
    std::vector<float> _samples;
    AudioFormat _format;
    std::int64_t _frames = 0;
};

}  // namespace Platform
