// AudioCapture: renders a mixer offline, in step with the game, and keeps or writes what it played, so a
// headless run can be heard and measured. Nothing else may pull from the same mixer meanwhile (no audio
// device open on it), or the capture misses the frames the device took.
//
//   Platform::AudioCapture capture(Platform::AudioMixer::MainShared());
//   capture.StreamTo("run.wav");                 // optional: 16-bit stereo, written as it goes
//   ... every frame: capture.Advance(Platform::Time::DeltaTime());
//   capture.Finish();                            // completes the file; levels stay readable
//
// Advance carries the fraction of a frame left over, so 60 steps of 1/60 s render exactly one second.
// Peak and RMS are kept for the whole capture while it runs (AudioLevels), and the samples themselves
// when keepSamples is set (tests; about 384 KB per second at 48 kHz stereo float).
// Depends on AudioMixer.h, WavFile.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/audio/AudioMixer.h"
#include "platform/core/audio/WavFile.h"

namespace Platform {

// Peak and RMS of a stretch of audio, linear (1 = full scale) and in dBFS.
struct AudioLevels {
    float peak = 0.0f;
    float rms = 0.0f;
    std::int64_t frames = 0;

    [[nodiscard]] float PeakDbfs() const { return ToDbfs(peak); }
    [[nodiscard]] float RmsDbfs() const { return ToDbfs(rms); }
    // dBFS of a linear level; -infinity for 0.
    [[nodiscard]] static float ToDbfs(float level);
    // The levels of interleaved samples.
    [[nodiscard]] static AudioLevels Of(std::span<const float> samples, int channels);
};

class AudioCapture {
public:
    static constexpr int MixBlockFrames = 1024;  // frames mixed per call, as an audio device would

    explicit AudioCapture(std::shared_ptr<AudioMixer> mixer, bool keepSamples = true);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Writes every frame rendered from now on into the file (16-bit PCM stereo at the mixer's rate); the
    // header is completed by Finish or destruction. Throws std::runtime_error when it cannot be opened.
    void StreamTo(const std::filesystem::path& path);
    // Completes and closes the streamed file; throws std::runtime_error when writing failed. Further
    // rendering is still measured and kept, but no longer written.
    void Finish();

    // Mixes the next frames.
    void Render(std::int64_t frames);
    // Mixes the frames that cover the next seconds of game time (fractions carried to the next call).
    void Advance(double seconds);

    [[nodiscard]] AudioFormat Format() const { return _mixer->Format(); }
    [[nodiscard]] std::int64_t Frames() const { return _frames; }
    // The kept samples, interleaved stereo; empty without keepSamples.
    [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }
    // Levels of the whole capture so far.
    [[nodiscard]] AudioLevels Levels() const;
    // Levels of the kept frames [from, to); clamped to what was kept.
    [[nodiscard]] AudioLevels Levels(std::int64_t fromFrame, std::int64_t toFrame) const;
    // Writes the kept samples as one file.
    void Write(const std::filesystem::path& path, WavEncoding encoding = WavEncoding::Pcm16) const;

private:
    std::shared_ptr<AudioMixer> _mixer;
    bool _keepSamples;
    std::vector<float> _samples;
    std::vector<float> _block;
    std::vector<std::uint8_t> _encoded;
    std::int64_t _frames = 0;
    double _carry = 0.0;  // frames owed to the next Advance, below 1
    float _peak = 0.0f;
    double _sumOfSquares = 0.0;
    std::ofstream _stream;
    std::filesystem::path _streamPath;
    std::int64_t _streamedFrames = 0;
};

}  // namespace Platform
