// Voice summing, group volumes and the music low-pass; see AudioMixer.h.
#include "platform/core/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace Platform {
namespace {

constexpr int BlockFrames = 1024;               // frames mixed per pass (scratch buffers are this long)
constexpr float FilterQ = 0.70710678f;          // Butterworth: flat pass band, no resonance peak
constexpr float MinimumCutoffHz = 10.0f;        // Hz
constexpr float MaximumCutoffFraction = 0.49f;  // of the sample rate: just under the Nyquist frequency
constexpr float DenormalFloor = 1e-20f;         // filter state below this is flushed to zero

// Adds `run` frames of a clip of Channels channels (1 or 2) to a stereo buffer from position on, never
// reading past the frame after the last one used; returns the new position. The caller guarantees the
// run stays before the clip's last frame.
template <int Channels>
double AddRun(const float* __restrict samples, float* __restrict out, int run, double position, double step,
              float volume) {
    if (step == 1.0 && position == std::floor(position)) {
        // As recorded, on whole frames: no interpolation.
        const float* __restrict in = samples + static_cast<std::int64_t>(position) * Channels;
        for (int i = 0; i < run; ++i) {
            out[i * 2] += in[i * Channels] * volume;
            out[i * 2 + 1] += in[i * Channels + Channels - 1] * volume;
        }
        return position + run;
    }
    // Each frame's position is computed from the run's start, so no frame waits for the previous one.
    for (int i = 0; i < run; ++i) {
        const double at = position + step * static_cast<double>(i);
        const auto index = static_cast<std::int64_t>(at);
        const auto fraction = static_cast<float>(at - static_cast<double>(index));
        const float* a = samples + index * Channels;
        const float left = a[0] + (a[Channels] - a[0]) * fraction;
        const float right = Channels == 2 ? a[1] + (a[Channels + 1] - a[1]) * fraction : left;
        out[i * 2] += left * volume;
        out[i * 2 + 1] += right * volume;
    }
    return position + step * run;
}

}  // namespace

float DecibelsToGain(float decibels) {
    if (!(decibels > AudioMixer::SilenceDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer(int sampleRate) : _sampleRate(sampleRate > 0 ? sampleRate : AudioFormat{}.sampleRate) {
    _musicBuffer.resize(static_cast<std::size_t>(BlockFrames * OutputChannels));
    _effectsBuffer.resize(static_cast<std::size_t>(BlockFrames * OutputChannels));
    UpdateFilter();
}

std::shared_ptr<AudioMixer> AudioMixer::MainShared() {
    static const std::shared_ptr<AudioMixer> main = std::make_shared<AudioMixer>();
    return main;
}

AudioMixer& AudioMixer::Main() {
    return *MainShared();
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AUDIO: mixer parameter '" + std::string(name) +
                     "' set to a non-finite value -> ignored");
        return false;
    }
    std::lock_guard lock(_mutex);
    if (name == "MusicVolume") {
        _music.decibels = value;
    } else if (name == "SFXVolume") {
        _effects.decibels = value;
    } else if (name == "MusicCutoffFreq") {
        _cutoffHz = value;
        UpdateFilter();
    } else {
        Log::Warning("AUDIO: unknown mixer parameter '" + std::string(name) + "' -> ignored");
        return false;
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    std::lock_guard lock(_mutex);
    if (name == "MusicVolume") return _music.decibels;
    if (name == "SFXVolume") return _effects.decibels;
    if (name == "MusicCutoffFreq") return _cutoffHz;
    return std::nullopt;
}

void AudioMixer::ResetParameters() {
    std::lock_guard lock(_mutex);
    _music = Group{};
    _effects = Group{};
    _cutoffHz = OpenCutoffHz;
    UpdateFilter();
}

void AudioMixer::UpdateFilter() {
    // The low-pass of the audio EQ cookbook (R. Bristow-Johnson); the state is kept across changes so a
    // moving cut-off does not click.
    const float nyquistSafe = MaximumCutoffFraction * static_cast<float>(_sampleRate);
    const float cutoff = std::clamp(_cutoffHz, MinimumCutoffHz, nyquistSafe);
    const float w0 = 2.0f * Pi * cutoff / static_cast<float>(_sampleRate);
    const float cosW0 = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * FilterQ);
    const float a0 = 1.0f + alpha;
    _lowPass.b0 = (1.0f - cosW0) * 0.5f / a0;
    _lowPass.b1 = (1.0f - cosW0) / a0;
    _lowPass.b2 = _lowPass.b0;
    _lowPass.a1 = -2.0f * cosW0 / a0;
    _lowPass.a2 = (1.0f - alpha) / a0;
}

void AudioMixer::AddVoice(std::shared_ptr<Detail::AudioVoice> voice) {
    if (!voice) return;
    std::lock_guard lock(_mutex);
    _voices.push_back(std::move(voice));
}

void AudioMixer::RemoveVoice(const Detail::AudioVoice* voice) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [voice](const auto& entry) { return entry.get() == voice; });
}

int AudioMixer::PlayingVoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [](const auto& voice) { return voice->playing && voice->clip; }));
}

void AudioMixer::NoteStarted(std::string clip, AudioGroup group) {
    std::lock_guard lock(_mutex);
    if (_started.size() >= MaxStartedVoices) _started.pop_front();
    _started.push_back({std::move(clip), _framesMixed, group});
}

std::vector<AudioMixer::StartedVoice> AudioMixer::TakeStartedVoices() {
    std::lock_guard lock(_mutex);
    std::vector<StartedVoice> taken(std::make_move_iterator(_started.begin()),
                                    std::make_move_iterator(_started.end()));
    _started.clear();
    return taken;
}

std::uint64_t AudioMixer::FramesMixed() const {
    std::lock_guard lock(_mutex);
    return _framesMixed;
}

void AudioMixer::Mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::lock_guard lock(_mutex);
    _framesMixed += static_cast<std::uint64_t>(frames);
    while (frames > 0) {
        const int block = std::min(frames, BlockFrames);
        MixBlock(out, block);
        out += block * OutputChannels;
        frames -= block;
    }
}

void AudioMixer::AddVoiceTo(Detail::AudioVoice& voice, float* buffer, int frames, int outputRate) {
    const AudioClip& clip = *voice.clip;
    const std::int64_t length = clip.Frames();
    if (length == 0) {
        voice.playing = false;
        return;
    }
    const float* samples = clip.Samples().data();
    const bool stereo = clip.Channels() > 1;
    const int channels = clip.Channels();
    // A clip in another rate than the output is stepped through at the ratio of the two.
    const double step = static_cast<double>(std::max(voice.pitch, 0.0f)) * clip.SampleRate() / outputRate;
    const float volume = voice.volume;
    double position = voice.position;
    int f = 0;
    while (f < frames) {
        if (position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.playing = false;
                break;
            }
            position = std::fmod(position, static_cast<double>(length));
        }
        // Frames that can run without reaching the clip's last frame, where interpolation wraps.
        const double room = static_cast<double>(length - 1) - position;
        int run = frames - f;
        if (step > 0.0)
            run = static_cast<int>(std::min<double>(run, std::max(0.0, std::ceil(room / step))));
        else if (room <= 0.0)
            run = 0;  // held on the last frame: the slow path below repeats it
        if (run > 0) {
            if (stereo)
                position = AddRun<2>(samples, buffer + f * 2, run, position, step, volume);
            else
                position = AddRun<1>(samples, buffer + f * 2, run, position, step, volume);
            f += run;
            continue;
        }
        // At the last frame: blend towards the first one when looping, hold it otherwise.
        const auto i0 = static_cast<std::int64_t>(position);
        const std::int64_t i1 = voice.loop ? 0 : i0;
        const float t = static_cast<float>(position - static_cast<double>(i0));
        const float* a = samples + i0 * channels;
        const float* b = samples + i1 * channels;
        const float left = a[0] + (b[0] - a[0]) * t;
        buffer[f * 2] += left * volume;
        buffer[f * 2 + 1] += (stereo ? a[1] + (b[1] - a[1]) * t : left) * volume;
        position += step;
        ++f;
        if (step == 0.0) {
            // Pitch 0 holds the voice in place: the rest of the block repeats this frame.
            for (; f < frames; ++f) {
                buffer[f * 2] += left * volume;
                buffer[f * 2 + 1] += (stereo ? a[1] + (b[1] - a[1]) * t : left) * volume;
            }
        }
    }
    voice.position = position;
}

void AudioMixer::MixBlock(float* out, int frames) {
    const std::size_t count = static_cast<std::size_t>(frames * OutputChannels);
    std::fill_n(_musicBuffer.begin(), count, 0.0f);
    std::fill_n(_effectsBuffer.begin(), count, 0.0f);
    for (const auto& voice : _voices) {
        if (!voice->playing || !voice->clip) continue;
        float* buffer = voice->group == AudioGroup::Music ? _musicBuffer.data() : _effectsBuffer.data();
        AddVoiceTo(*voice, buffer, frames, _sampleRate);
    }

    // Both channels in one pass, each with its own state. The coefficients are copied first: through the
    // buffer's pointer the compiler cannot tell the filter's fields from samples, and would reload them
    // from memory at every frame.
    const float b0 = _lowPass.b0, b1 = _lowPass.b1, b2 = _lowPass.b2, a1 = _lowPass.a1, a2 = _lowPass.a2;
    float* __restrict music = _musicBuffer.data();
    float l1 = _lowPass.z1[0], l2 = _lowPass.z2[0], r1 = _lowPass.z1[1], r2 = _lowPass.z2[1];
    for (int i = 0; i < frames; ++i) {
        const float xl = music[i * 2];
        const float xr = music[i * 2 + 1];
        const float yl = b0 * xl + l1;
        const float yr = b0 * xr + r1;
        l1 = b1 * xl - a1 * yl + l2;
        r1 = b1 * xr - a1 * yr + r2;
        l2 = b2 * xl - a2 * yl;
        r2 = b2 * xr - a2 * yr;
        music[i * 2] = yl;
        music[i * 2 + 1] = yr;
    }
    auto flush = [](float z) { return std::fabs(z) < DenormalFloor ? 0.0f : z; };
    _lowPass.z1[0] = flush(l1);
    _lowPass.z2[0] = flush(l2);
    _lowPass.z1[1] = flush(r1);
    _lowPass.z2[1] = flush(r2);

    // Gains move linearly from the last block's value to the target across this block (no click).
    const float musicTarget = DecibelsToGain(_music.decibels);
    const float effectsTarget = DecibelsToGain(_effects.decibels);
    // The device's buffer is never one of the mixer's own, so the steady-gain loop vectorises.
    const float* __restrict effects = _effectsBuffer.data();
    float* __restrict device = out;
    if (musicTarget == _music.gain && effectsTarget == _effects.gain) {
        for (std::size_t i = 0; i < count; ++i)
            device[i] = std::min(1.0f, std::max(-1.0f, music[i] * musicTarget + effects[i] * effectsTarget));
    } else {
        const float musicStep = (musicTarget - _music.gain) / static_cast<float>(frames);
        const float effectsStep = (effectsTarget - _effects.gain) / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i) {
            const bool last = i + 1 == frames;
            const float musicGain = last ? musicTarget : _music.gain + musicStep * static_cast<float>(i + 1);
            const float effectsGain =
                last ? effectsTarget : _effects.gain + effectsStep * static_cast<float>(i + 1);
            for (int c = 0; c < OutputChannels; ++c) {
                const std::size_t at = static_cast<std::size_t>(i * OutputChannels + c);
                out[at] = std::min(1.0f, std::max(-1.0f, music[at] * musicGain + effects[at] * effectsGain));
            }
        }
    }
    _music.gain = musicTarget;
    _effects.gain = effectsTarget;
}

}  // namespace Platform
