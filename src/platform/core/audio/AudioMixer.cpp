// Voice summing, group volumes and the music low-pass; see AudioMixer.h.
#include "platform/core/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace Platform {
namespace {

constexpr int BlockFrames = 1024;               // frames mixed per pass (scratch buffers are this long)
constexpr float FilterQ = 0.70710678f;          // Butterworth: flat pass band, no resonance peak
constexpr float MinimumCutoffHz = 10.0f;        // Hz
constexpr float MaximumCutoffFraction = 0.49f;  // of the sample rate: just under the Nyquist frequency
constexpr float DenormalFloor = 1e-20f;         // filter state below this is flushed to zero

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

void AudioMixer::Mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::lock_guard lock(_mutex);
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
    const int channels = clip.Channels();
    // A clip in another rate than the output is stepped through at the ratio of the two.
    const double step = static_cast<double>(std::max(voice.pitch, 0.0f)) * clip.SampleRate() / outputRate;
    const float volume = voice.volume;
    double position = voice.position;
    for (int f = 0; f < frames; ++f) {
        if (position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.playing = false;
                break;
            }
            position = std::fmod(position, static_cast<double>(length));
        }
        const auto i0 = static_cast<std::int64_t>(position);
        std::int64_t i1 = i0 + 1;
        if (i1 >= length) i1 = voice.loop ? 0 : i0;
        const float t = static_cast<float>(position - static_cast<double>(i0));
        const float* a = samples + i0 * channels;
        const float* b = samples + i1 * channels;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
        buffer[f * 2] += left * volume;
        buffer[f * 2 + 1] += right * volume;
        position += step;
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

    Biquad& f = _lowPass;
    for (int c = 0; c < OutputChannels; ++c) {
        float z1 = f.z1[c];
        float z2 = f.z2[c];
        for (int i = 0; i < frames; ++i) {
            float& sample = _musicBuffer[static_cast<std::size_t>(i * OutputChannels + c)];
            const float x = sample;
            const float y = f.b0 * x + z1;
            z1 = f.b1 * x - f.a1 * y + z2;
            z2 = f.b2 * x - f.a2 * y;
            sample = y;
        }
        f.z1[c] = std::fabs(z1) < DenormalFloor ? 0.0f : z1;
        f.z2[c] = std::fabs(z2) < DenormalFloor ? 0.0f : z2;
    }

    // Gains move linearly from the last block's value to the target across this block.
    const float musicTarget = DecibelsToGain(_music.decibels);
    const float effectsTarget = DecibelsToGain(_effects.decibels);
    const float musicStep = (musicTarget - _music.gain) / static_cast<float>(frames);
    const float effectsStep = (effectsTarget - _effects.gain) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const float musicGain =
            i + 1 == frames ? musicTarget : _music.gain + musicStep * static_cast<float>(i + 1);
        const float effectsGain =
            i + 1 == frames ? effectsTarget : _effects.gain + effectsStep * static_cast<float>(i + 1);
        for (int c = 0; c < OutputChannels; ++c) {
            const std::size_t at = static_cast<std::size_t>(i * OutputChannels + c);
            const float mixed = _musicBuffer[at] * musicGain + _effectsBuffer[at] * effectsGain;
            out[at] = std::min(1.0f, std::max(-1.0f, mixed));
        }
    }
    _music.gain = musicTarget;
    _effects.gain = effectsTarget;
}

}  // namespace Platform
