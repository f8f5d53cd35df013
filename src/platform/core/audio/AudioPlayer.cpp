// A voice of the mixer owned by a scene node; see AudioPlayer.h.
#include "platform/core/audio/AudioPlayer.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

// Gives a scene node one voice in a mixer. Player and mixer share the voice object, and the mixer
// advances its position while mixing, possibly on another thread, so the getters and setters here
// go through Edit to hold the mixer's lock. The voice is registered on construction, stays
// registered while stopped, and leaves on destruction or when it moves to another mixer.
AudioPlayer::AudioPlayer()
    : _mixer(AudioMixer::MainShared()), _voice(std::make_shared<Detail::AudioVoice>()) {
    _mixer->AddVoice(_voice);
}

// The mixer holds its own reference to the voice, so without this a playing voice would sound on
// after its player is gone.
AudioPlayer::~AudioPlayer() {
    _mixer->RemoveVoice(_voice.get());
}

std::shared_ptr<const AudioClip> AudioPlayer::Clip() const {
    std::shared_ptr<const AudioClip> clip;
    _mixer->Edit([&] { clip = _voice->clip; });
    return clip;
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    _mixer->Edit([&] {
        _voice->clip = std::move(clip);
        _voice->playing = false;
        _voice->position = 0.0;
    });
}

float AudioPlayer::Pitch() const {
    float pitch = 1.0f;
    _mixer->Edit([&] { pitch = _voice->pitch; });
    return pitch;
}

void AudioPlayer::SetPitch(float pitch) {
    _mixer->Edit([&] { _voice->pitch = std::max(pitch, 0.0f); });
}

float AudioPlayer::Volume() const {
    float volume = 1.0f;
    _mixer->Edit([&] { volume = _voice->volume; });
    return volume;
}

void AudioPlayer::SetVolume(float volume) {
    _mixer->Edit([&] { _voice->volume = std::clamp(volume, 0.0f, 1.0f); });
}

bool AudioPlayer::Loop() const {
    bool loop = false;
    _mixer->Edit([&] { loop = _voice->loop; });
    return loop;
}

void AudioPlayer::SetLoop(bool loop) {
    _mixer->Edit([&] { _voice->loop = loop; });
}

AudioGroup AudioPlayer::Group() const {
    AudioGroup group = AudioGroup::Effects;
    _mixer->Edit([&] { group = _voice->group; });
    return group;
}

void AudioPlayer::SetGroup(AudioGroup group) {
    _mixer->Edit([&] { _voice->group = group; });
}

void AudioPlayer::Play() {
    std::shared_ptr<const AudioClip> started;
    AudioGroup group = AudioGroup::Effects;
    _mixer->Edit([&] {
        _voice->position = 0.0;
        _voice->playing = _voice->clip != nullptr;
        if (_voice->playing) started = _voice->clip;
        group = _voice->group;
    });
    // Called after Edit has returned: NoteStarted takes the same non-recursive lock and would
    // deadlock inside the lambda.
    if (started) _mixer->NoteStarted(started->Name(), group);
}

void AudioPlayer::Stop() {
    _mixer->Edit([&] {
        _voice->playing = false;
        _voice->position = 0.0;
    });
}

bool AudioPlayer::IsPlaying() const {
    bool playing = false;
    _mixer->Edit([&] { playing = _voice->playing; });
    return playing;
}

double AudioPlayer::Time() const {
    double seconds = 0.0;
    // Position counts the clip's frames, so the clip's own rate applies: frame 22050 at 44100 Hz
    // is 0.5 s.
    _mixer->Edit([&] { seconds = _voice->clip ? _voice->position / _voice->clip->SampleRate() : 0.0; });
    return seconds;
}

void AudioPlayer::SetMixer(std::shared_ptr<AudioMixer> mixer) {
    if (!mixer) throw std::invalid_argument("AudioPlayer::SetMixer: the mixer must not be null");
    if (mixer == _mixer) return;
    // Leaves the old mixer before joining the new one, so two mixers never advance one voice under
    // different locks.
    _mixer->RemoveVoice(_voice.get());
    _mixer = std::move(mixer);
    _mixer->AddVoice(_voice);
}

}  // namespace Platform
