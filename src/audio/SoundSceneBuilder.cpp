// Sound manager assembly; see SoundSceneBuilder.h.
#include "audio/SoundSceneBuilder.h"

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Stackrise {
namespace {

// The group alone decides looping: Music gives true, so a track repeats, while Effects gives
// false, so an effect ends after one pass.
Platform::AudioPlayer& AddPlayer(Platform::Scene& scene, Platform::SceneNode& parent, const char* name,
                                 Platform::AudioGroup group,
                                 const std::shared_ptr<Platform::AudioMixer>& mixer) {
    auto& player = scene.CreateNode(name, &parent).AddComponent<Platform::AudioPlayer>();
    player.SetMixer(mixer);
    player.SetGroup(group);
    player.SetLoop(group == Platform::AudioGroup::Music);
    return player;
}

}  // namespace

SoundManager& SoundSceneBuilder::Build(Platform::SceneNode* parent, const SoundSceneSettings& settings) {
    // Chosen once so the manager and its three players share one mixer object; otherwise the
    // manager's volume switches could act on a mixer the players do not feed.
    const auto mixer = settings.mixer ? settings.mixer : Platform::AudioMixer::MainShared();
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    // Opened before the manager is added and closed on return, so Awake runs only after the
    // assignments below.
    Platform::BuildScope build(scene);
    Platform::SceneNode& root = scene.CreateNode("SoundManager", parent);
    auto& manager = root.AddComponent<SoundManager>();
    manager.audioMixer = mixer;
    // alternateSources keeps its default false, so the first PlaySingle uses sfxSource2, not this
    // player.
    manager.sfxSource = &AddPlayer(scene, root, "SFX", Platform::AudioGroup::Effects, mixer);
    manager.sfxSource2 = &AddPlayer(scene, root, "SFX2", Platform::AudioGroup::Effects, mixer);
    manager.musicSource = &AddPlayer(scene, root, "Music", Platform::AudioGroup::Music, mixer);
    manager.lowPitchRange = settings.lowPitchRange;
    manager.highPitchRange = settings.highPitchRange;
    return manager;
}

}  // namespace Stackrise
