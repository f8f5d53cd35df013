// AudioMixer: sums the playing voices of the audio players into interleaved stereo float frames.
// Two groups, Music and Effects, each with a volume; the music group also runs through a low-pass
// filter (a two-pole biquad, Q 0.707). The exposed parameters, by name:
//   "MusicVolume"      dB, music group volume; -80 or less is silence (default 0)
//   "SFXVolume"        dB, effects group volume; -80 or less is silence (default 0)
//   "MusicCutoffFreq"  Hz, cut-off of the music low-pass (default 22000: open)
// A volume change ramps over one mixed block so it never clicks. Mix() is what the audio device calls
// on its own thread; it can also be called directly to mix offline into a buffer (tests, benchmarks).
// Every method is thread-safe (one lock, held for a whole Mix call).
// The mixer also keeps a bounded record of the voices started (clip name and the output frame it starts
// at), so tests and the --audio-out capture can tell what sounded when.
// The engine's mixer is AudioMixer::Main(); players hold it by shared pointer, so it outlives them.
// Depends on AudioClip.h.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/audio/AudioClip.h"

namespace Platform {

// The output group a player feeds.
enum class AudioGroup { Music, Effects };

namespace Detail {
// What a player plays; shared with the mixer, changed under the mixer's lock.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // frames into the clip
    float pitch = 1.0f;     // playback speed (1 = as recorded)
    float volume = 1.0f;    // linear gain 0..1
    bool loop = false;
    bool playing = false;
    AudioGroup group = AudioGroup::Effects;
};
}  // namespace Detail

// The engine's audio mixer.
class AudioMixer {
public:
    static constexpr int OutputChannels = 2;          // stereo
    static constexpr float SilenceDecibels = -80.0f;  // dB: at or below, a group is muted
    static constexpr float OpenCutoffHz = 22000.0f;   // Hz: the low-pass cut-off that lets everything pass

    explicit AudioMixer(int sampleRate = AudioFormat{}.sampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The engine's mixer (created on first use).
    [[nodiscard]] static AudioMixer& Main();
    [[nodiscard]] static std::shared_ptr<AudioMixer> MainShared();

    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    // The format clips should be decoded to for this mixer.
    [[nodiscard]] AudioFormat Format() const { return {_sampleRate, OutputChannels}; }

    // Sets an exposed parameter; false (and a logged warning) for an unknown name.
    bool SetFloat(std::string_view name, float value);
    // The parameter's value, or nullopt for an unknown name.
    [[nodiscard]] std::optional<float> GetFloat(std::string_view name) const;
    // Puts every parameter back to its default.
    void ResetParameters();

    // Mixes the next frames into out (frames × 2 floats, interleaved left/right), overwriting it.
    void Mix(float* out, int frames);

    // Voices (AudioPlayer's side).
    void AddVoice(std::shared_ptr<Detail::AudioVoice> voice);
    void RemoveVoice(const Detail::AudioVoice* voice);
    // Runs a change of a voice under the mixer's lock.
    template <class Change>
    void Edit(Change&& change) {
        std::lock_guard lock(_mutex);
        change();
    }
    [[nodiscard]] int PlayingVoiceCount() const;

    // A voice started from its beginning, at the next frame Mix will write.
    struct StartedVoice {
        std::string clip;            // the clip's name
        std::uint64_t frame = 0;     // output frames mixed before it started
        AudioGroup group = AudioGroup::Effects;
    };
    static constexpr std::size_t MaxStartedVoices = 1024;  // entries kept; the oldest go first
    // Records a start (AudioPlayer::Play calls it); called under no lock.
    void NoteStarted(std::string clip, AudioGroup group);
    // The starts recorded since the last call, oldest first; the record is emptied.
    [[nodiscard]] std::vector<StartedVoice> TakeStartedVoices();
    // Output frames mixed so far.
    [[nodiscard]] std::uint64_t FramesMixed() const;

private:
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;  // normalised coefficients
        float z1[OutputChannels] = {};                 // transposed direct form II state per channel
        float z2[OutputChannels] = {};
    };
    struct Group {
        float decibels = 0.0f;
        float gain = 1.0f;  // the gain reached at the end of the last block
    };

    void MixBlock(float* out, int frames);
    void UpdateFilter();
    static void AddVoiceTo(Detail::AudioVoice& voice, float* buffer, int frames, int outputRate);

    const int _sampleRate;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Detail::AudioVoice>> _voices;
    Group _music;
    Group _effects;
    float _cutoffHz = OpenCutoffHz;
    Biquad _lowPass;
    std::vector<float> _musicBuffer;
    std::vector<float> _effectsBuffer;
    std::uint64_t _framesMixed = 0;
    std::deque<StartedVoice> _started;  // oldest first; the game never takes them, so it stays full
};

// Linear gain of a level in dB (0 at or below AudioMixer::SilenceDecibels).
[[nodiscard]] float DecibelsToGain(float decibels);

}  // namespace Platform
