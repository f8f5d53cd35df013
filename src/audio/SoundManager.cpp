// The sound manager; see SoundManager.h.
#include "audio/SoundManager.h"

#include <string>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "platform/core/GeneralRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SoundDataModifiedEvent;

// Plays music and effects through the audio sources it is given and turns the profile's sound
// switches into mixer volumes. Awake claims the shared instance and subscribes to the sound-data
// event, whose handler reads the profile afresh each time; OnDestroy undoes both. The play methods
// set up a source before starting it and log a missing one instead of failing.
SoundManager::~SoundManager() {
    if (_instance == this) _instance = nullptr;
}

void SoundManager::Awake() {
    if (_instance == nullptr) {
        _instance = this;
    } else if (_instance != this) {
        Platform::Log::Warning(kSecondInstanceMessage);
        Platform::Destroy(&Node());
    }
    // Registered in every case; a surplus manager takes its handler away again when its node goes (at
    // the end of this frame), so no handler outlives its manager.
    EventDispatcher::RegisterEventHandler<SoundDataModifiedEvent>(
        this, &SoundManager::HandleSoundDataModifiedEvent);
}

void SoundManager::OnDestroy() {
    // Handlers are removed by owner address, so this has to be the same pointer that Awake
    // registered.
    EventDispatcher::UnregisterEventHandler<SoundDataModifiedEvent>(static_cast<const void*>(this));
    if (_instance == this) _instance = nullptr;
}

void SoundManager::HandleSoundDataModifiedEvent() {
    const auto profile = DataCenter::PlayerData();
    // The event can arrive with no profile loaded or no mixer set; the volumes then stay as they
    // were.
    if (!profile || !audioMixer) return;
    audioMixer->SetFloat(kSfxVolume, profile->sfxOn ? kOnDecibels : kOffDecibels);
    audioMixer->SetFloat(kMusicVolume, profile->musicOn ? kOnDecibels : kOffDecibels);
}

void SoundManager::PlayMusic(const AudioClipPtr& music) {
    if (musicSource == nullptr) return WarnMissing("musicSource");
    musicSource->SetClip(music);
    musicSource->Play();
}

// Successive calls switch between two sources, so a second sound does not replace the clip of the
// one just started; a third call reuses the first source.
void SoundManager::PlaySingle(const AudioClipPtr& ac) {
    if (!ac) return;
    Platform::AudioPlayer* player = alternateSources ? sfxSource : sfxSource2;
    const char* field = alternateSources ? "sfxSource" : "sfxSource2";
    // Flipped before the null check, so with one source missing every other call still plays.
    alternateSources = !alternateSources;
    if (player == nullptr) return WarnMissing(field);
    player->SetClip(ac);
    // RandomizeSFX shares sfxSource and leaves its random pitch there, which would otherwise carry
    // over to this clip.
    player->SetPitch(1.0f);
    player->Play();
}

void SoundManager::RandomizeSFX(std::span<const AudioClipPtr> clips) {
    if (clips.empty()) return;
    if (sfxSource == nullptr) return WarnMissing("sfxSource");
    const int index = Platform::GeneralRandom::Range(0, static_cast<int>(clips.size()) - 1);
    const float pitch = Platform::GeneralRandom::Range(lowPitchRange, highPitchRange);
    sfxSource->SetClip(clips[static_cast<std::size_t>(index)]);
    sfxSource->SetPitch(pitch);
    sfxSource->Play();
}

void SoundManager::WarnMissing(const char* field) {
    // One flag serves all the fields: once a missing source has been logged, a different missing
    // one stays silent.
    if (_missingLogged) return;
    _missingLogged = true;
    Platform::Log::Warning(std::string("AUDIO: SoundManager has no ") + field +
                           " -> the sound is not played");
}

}  // namespace Stackrise
