// SoundSceneBuilder: assembles the sound manager — node "SoundManager" with the SoundManager and three
// child nodes "SFX", "SFX2" and "Music" holding its players (effects group, one-shot; music group,
// looping), all fed to one mixer. The manager wakes once every field is set.
// Depends on SoundManager and platform/core.
#pragma once

#include <memory>

#include "audio/SoundManager.h"

namespace Platform {
class SceneNode;
}

namespace Stackrise {

// The scene values of the sound manager.
struct SoundSceneSettings {
    std::shared_ptr<Platform::AudioMixer> mixer;  // null: the engine's mixer
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
};

class SoundSceneBuilder {
public:
    SoundSceneBuilder() = delete;
    // Builds the manager under parent (nullptr: a root) and returns it.
    static SoundManager& Build(Platform::SceneNode* parent = nullptr,
                               const SoundSceneSettings& settings = {});
};

}  // namespace Stackrise
