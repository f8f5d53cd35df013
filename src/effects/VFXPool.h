// VFXPool: the removal bursts, made once from a template and lent out for aliveTime seconds each, so no
// effect is created while tiles are removed. When every instance is busy the pool grows by one (it never
// shrinks). Settings: effectTemplate (template name), poolSize (instances made up front), aliveTime
// (game seconds an effect stays out), looks (the particle look per tile colour; empty: the template's own
// look for every colour). Depends on platform/core (scene, templates, frame tasks, particle
// systems, log).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "effects/BurstLook.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SceneNode;
}

namespace Stackrise {

// A pool of particle-burst instances shown where tiles are removed.
class VFXPool : public Platform::Behaviour {
public:
    static constexpr const char* kRootName = "VFXPool";

    std::string effectTemplate = "RemovalBurst";  // template every instance is made from
    int poolSize = 100;                           // instances made when the pool is created
    float aliveTime = 3.0f;                       // seconds a shown effect stays out of the pool
    std::vector<BurstLook> looks;                 // chosen by the nearest colour; empty: the template's

    std::vector<Platform::SceneNode*> availableVFX;  // idle instances, inactive; the last is used next
    Platform::SceneNode* root = nullptr;             // parent of every instance

    // Makes one more inactive instance under root and pushes it on availableVFX.
    void CreateVFX();
    // Shows an idle instance (one more is made when none is idle) at a world position and rotation,
    // with the start colour of its first particle system set to color; it returns to the pool after
    // aliveTime seconds of game time. Nothing is shown while the pool's node is inactive.
    void ShowVFX(Platform::Vector3 postion, Platform::Quaternion rotation, Platform::Color color);
    // One removal's bursts, each as ShowVFX shows it, in order. The pool's world pose is worked out once
    // for all of them rather than once per burst.
    struct Burst {
        Platform::Vector3 position;     // world
        Platform::Quaternion rotation;  // world
        Platform::Color color;
    };
    void ShowVFX(std::span<const Burst> bursts);

    // Instances made so far (idle and shown).
    [[nodiscard]] int InstanceCount() const { return _instanceCount; }
    // Instances shown and not yet back.
    [[nodiscard]] int BusyCount() const { return static_cast<int>(_busy.size()); }

protected:
    void Awake() override;
    // A pool switched off (or deactivated) stops its return timers and takes every instance back at once.
    void OnDisable() override;

private:
    // The world-to-local step of the parent the last burst stood under.
    struct PoseUnder {
        const Platform::Transform* node = nullptr;
        Platform::Matrix4x4 toLocal;
        Platform::Quaternion unturn;
    };
    void Show(const Burst& burst, PoseUnder& parent);
    Platform::Task ReturnAfter(Platform::SceneNode* instance, float seconds);
    void Return(Platform::SceneNode* instance);

    std::vector<Platform::SceneNode*> _busy;
    int _instanceCount = 0;
    bool _missingTemplateLogged = false;
};

}  // namespace Stackrise
