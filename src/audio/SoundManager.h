// SoundManager: plays the music and the sound effects and applies the player's music and sound switches.
// It drives three audio players of the scene (two for effects, used in turn, one for music) and the
// game's mixer. Switches never stop a player: "SFXVolume" and "MusicVolume" go to 0 dB (on) or -80 dB
// (off), read from the profile on every SoundDataModifiedEvent, so muted music keeps its place.
// One instance is recorded (Instance()); a second one logs "trying to Awake the same SoumdManager twice
// or more" and destroys its node. The mixer's "MusicCutoffFreq" belongs to the game view, which sets it
// through audioMixer. Every method is main-thread only.
// Depends on events (SoundDataModifiedEvent), game (DataCenter's profile) and platform/core (players,
// mixer, general random, log).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/audio/AudioPlayer.h"

namespace Stackrise {

class SoundManager : public Platform::Behaviour {
public:
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;

    static constexpr const char* kSfxVolume = "SFXVolume";              // dB
    static constexpr const char* kMusicVolume = "MusicVolume";          // dB
    static constexpr const char* kMusicCutoffFreq = "MusicCutoffFreq";  // Hz, written by the game view
    static constexpr float kOnDecibels = 0.0f;                          // dB: a switch that is on
    static constexpr float kOffDecibels = -80.0f;                       // dB: a switch that is off (silence)
    static constexpr const char* kSecondInstanceMessage =
        "trying to Awake the same SoumdManager twice or more";

    // Scene values. The players are set when the scene is assembled and live on the manager's own
    // subtree (SoundSceneBuilder), so they live exactly as long as the manager.
    Platform::AudioPlayer* sfxSource = nullptr;    // effects: the player used when alternateSources is true
    Platform::AudioPlayer* sfxSource2 = nullptr;   // effects: the player used when it is false
    Platform::AudioPlayer* musicSource = nullptr;  // music
    std::shared_ptr<Platform::AudioMixer> audioMixer = Platform::AudioMixer::MainShared();
    float lowPitchRange = 0.95f;    // lowest pitch of a randomised effect
    float highPitchRange = 1.05f;   // highest pitch of a randomised effect
    bool alternateSources = false;  // which effect player comes next

    ~SoundManager() override;

    // The recorded instance; null when none is alive.
    [[nodiscard]] static SoundManager* Instance() { return _instance; }

    // Sets "SFXVolume" from the profile's sfxOn, then "MusicVolume" from musicOn (0 dB on, -80 dB off).
    // Without a profile nothing changes.
    void HandleSoundDataModifiedEvent();
    // Gives the clip to musicSource and starts it from its beginning.
    void PlayMusic(const AudioClipPtr& music);
    // Plays the clip once at pitch 1 on sfxSource when alternateSources is true, else on sfxSource2, and
    // flips alternateSources: back-to-back effects sound on different players. A null clip is skipped
    // (nothing is cut off, the turn does not change).
    void PlaySingle(const AudioClipPtr& ac);
    // Plays one of the clips, chosen uniformly by the platform's general random source, on sfxSource at
    // a uniform random pitch in [lowPitchRange, highPitchRange]; the pitch stays until PlaySingle next
    // uses sfxSource. Nothing for an empty list.
    void RandomizeSFX(std::span<const AudioClipPtr> clips);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Logs once per manager that a player is missing.
    void WarnMissing(const char* field);

    static inline SoundManager* _instance = nullptr;
    bool _missingLogged = false;
};

}  // namespace Stackrise
