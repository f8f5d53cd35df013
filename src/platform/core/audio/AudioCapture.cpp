// Offline rendering of a mixer with levels and WAV output; see AudioCapture.h.
#include "platform/core/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Platform {

// Pulls audio from a mixer in blocks and measures it on the way. Advance turns seconds into whole
// frames for Render, which updates the running peak and sum of squares, then passes each block to
// the kept samples and the open WAV stream, where those are in use. StreamTo begins a file with a
// header for zero frames, and Finish writes the real count over it. Whole-capture levels come from
// the running totals, levels of a range from the kept samples.
float AudioLevels::ToDbfs(float level) {
    return level > 0.0f ? 20.0f * std::log10(level) : -std::numeric_limits<float>::infinity();
}

AudioLevels AudioLevels::Of(std::span<const float> samples, int channels) {
    AudioLevels levels;
    double sum = 0.0;
    for (const float sample : samples) {
        levels.peak = std::max(levels.peak, std::fabs(sample));
        sum += static_cast<double>(sample) * sample;
    }
    if (!samples.empty())
        levels.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    // A frame is one sample per channel: 8 samples in 2 channels are 4 frames. A channel count of
    // zero gives 0 instead of a division by zero.
    levels.frames = channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    return levels;
}

AudioCapture::AudioCapture(std::shared_ptr<AudioMixer> mixer, bool keepSamples)
    : _mixer(std::move(mixer)), _keepSamples(keepSamples) {
    if (!_mixer) throw std::invalid_argument("AudioCapture: the mixer must not be null");
    // Sized once for the largest block Render asks for, so mixing never has to grow it.
    _block.resize(static_cast<std::size_t>(MixBlockFrames * AudioMixer::OutputChannels));
}

AudioCapture::~AudioCapture() {
    // An exception leaving a destructor would end the process, so a failed Finish is logged here
    // instead.
    try {
        Finish();
    } catch (const std::exception& error) {
        Log::Error(std::string("AUDIO: ") + error.what() + " -> the capture file is incomplete");
    }
}

void AudioCapture::StreamTo(const std::filesystem::path& path) {
    // Completes a file still being streamed, whose header would otherwise keep its zero length. If
    // that throws, the new file is not opened.
    Finish();
    if (path.has_parent_path()) {
        std::error_code ignored;  // a failure shows when the file is opened
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    _stream.open(path, std::ios::binary | std::ios::trunc);
    if (!_stream) throw std::runtime_error("AudioCapture: cannot write " + path.string());
    _streamPath = path;
    _streamedFrames = 0;
    const auto header = WavFile::Header(Format(), WavEncoding::Pcm16, 0);  // sizes patched by Finish
    _stream.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
}

void AudioCapture::Finish() {
    // Lets StreamTo and the destructor call this whether or not a file is open.
    if (!_stream.is_open()) return;
    const auto header = WavFile::Header(Format(), WavEncoding::Pcm16, _streamedFrames);
    _stream.seekp(0);
    _stream.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    _stream.close();
    // Read after close, which flushes the last bytes. The fail state is sticky, so a failed write
    // during Render shows up here as well.
    const bool ok = !_stream.fail();
    _stream.clear();
    if (!ok) throw std::runtime_error("AudioCapture: writing " + _streamPath.string() + " failed");
}

void AudioCapture::Render(std::int64_t frames) {
    while (frames > 0) {
        // 2500 frames are mixed as 1024, 1024 and 452. The minimum is taken in 64 bits, before the
        // cast to int.
        const int block = static_cast<int>(std::min<std::int64_t>(frames, MixBlockFrames));
        const std::size_t count = static_cast<std::size_t>(block * AudioMixer::OutputChannels);
        _mixer->Mix(_block.data(), block);
        for (std::size_t i = 0; i < count; ++i) {
            _peak = std::max(_peak, std::fabs(_block[i]));
            _sumOfSquares += static_cast<double>(_block[i]) * _block[i];
        }
        // Copies count samples, not the whole buffer: after a short block its tail still holds the
        // previous one.
        if (_keepSamples) _samples.insert(_samples.end(), _block.begin(), _block.begin() + count);
        if (_stream.is_open()) {
            _encoded.clear();
            WavFile::AppendSamples(_encoded, std::span<const float>(_block.data(), count),
                                   WavEncoding::Pcm16);
            _stream.write(reinterpret_cast<const char*>(_encoded.data()),
                          static_cast<std::streamsize>(_encoded.size()));
            // Counted apart from _frames, since streaming may start after frames were already
            // rendered.
            _streamedFrames += block;
        }
        _frames += block;
        frames -= block;
    }
}

void AudioCapture::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    // At 22050 Hz a step of 0.01 s owes 220.5 frames: the first call renders 220 and carries 0.5,
    // the next renders 221.
    const double owed = _carry + seconds * _mixer->SampleRate();
    const double whole = std::floor(owed);
    _carry = owed - whole;
    Render(static_cast<std::int64_t>(whole));
}

AudioLevels AudioCapture::Levels() const {
    AudioLevels levels;
    levels.peak = _peak;
    levels.frames = _frames;
    // The sum covers the samples of all channels, so the mean divides by frames times channels;
    // with nothing rendered, rms stays 0.
    if (_frames > 0)
        levels.rms = static_cast<float>(
            std::sqrt(_sumOfSquares / static_cast<double>(_frames * AudioMixer::OutputChannels)));
    return levels;
}

AudioLevels AudioCapture::Levels(std::int64_t fromFrame, std::int64_t toFrame) const {
    const std::int64_t kept = static_cast<std::int64_t>(_samples.size()) / AudioMixer::OutputChannels;
    const std::int64_t from = std::clamp<std::int64_t>(fromFrame, 0, kept);
    // Clamped from below by from, so a reversed range is empty: with 100 frames kept, 80 to 20
    // becomes 80 to 80.
    const std::int64_t to = std::clamp<std::int64_t>(toFrame, from, kept);
    return AudioLevels::Of(
        std::span<const float>(_samples.data() + from * AudioMixer::OutputChannels,
                               static_cast<std::size_t>((to - from) * AudioMixer::OutputChannels)),
        AudioMixer::OutputChannels);
}

void AudioCapture::Write(const std::filesystem::path& path, WavEncoding encoding) const {
    WavFile::Write(path, _samples, Format(), encoding);
}

}  // namespace Platform
