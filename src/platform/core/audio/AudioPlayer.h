// AudioPlayer: a component that plays one clip at a time through a mixer group (Music or Effects) of the
// engine's mixer: pitch (playback speed, 1 = as recorded), volume (linear 0..1), loop, Play from the
// start, Stop. A player whose component is disabled or whose node is deactivated stops.
//
//   auto& music = node.AddComponent<Platform::AudioPlayer>();
//   music.SetGroup(Platform::AudioGroup::Music);
//   music.SetClip(clip);
//   music.SetLoop(true);
//   music.Play();
// Depends on Component.h, AudioMixer.h.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/audio/AudioMixer.h"

namespace Platform {

// A voice of the mixer owned by a scene node.
class AudioPlayer : public Behaviour {
public:
    AudioPlayer();
    ~AudioPlayer() override;

    [[nodiscard]] std::shared_ptr<const AudioClip> Clip() const;
    // A new clip stops the current one and rewinds.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] float Pitch() const;
    // Values below 0 are taken as 0 (paused in place).
    void SetPitch(float pitch);
    [[nodiscard]] float Volume() const;
    void SetVolume(float volume);
    [[nodiscard]] bool Loop() const;
    void SetLoop(bool loop);
    [[nodiscard]] AudioGroup Group() const;
    void SetGroup(AudioGroup group);

    // Plays the clip from its start (restarts it when playing).
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    // Seconds into the clip.
    [[nodiscard]] double Time() const;

    // Moves the voice to another mixer (tests mixing on their own); nullptr is refused.
    void SetMixer(std::shared_ptr<AudioMixer> mixer);
    [[nodiscard]] AudioMixer& Mixer() const { return *_mixer; }

protected:
    void OnDisable() override { Stop(); }

private:
    std::shared_ptr<AudioMixer> _mixer;
    std::shared_ptr<Detail::AudioVoice> _voice;
};

}  // namespace Platform
