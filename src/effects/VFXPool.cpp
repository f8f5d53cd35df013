// VFXPool: making, lending and taking back the removal bursts.
#include "effects/VFXPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/render/ParticleSystem.h"

namespace Stackrise {

void VFXPool::Awake() {
    root = &Node().OwnerScene().CreateNode(kRootName, &Node());
    for (int i = 0; i < poolSize; ++i) CreateVFX();
}

void VFXPool::CreateVFX() {
    if (root == nullptr) root = &Node().OwnerScene().CreateNode(kRootName, &Node());
    Platform::SceneNode* instance = Platform::Templates::Instantiate(effectTemplate, root);
    if (instance == nullptr) {
        // A pool without its template still lends something out, so removals never fail.
        if (!_missingTemplateLogged) {
            Platform::Log::Error("VFX: no effect template '" + effectTemplate + "' -> empty effect nodes");
            _missingTemplateLogged = true;
        }
        instance = &Node().OwnerScene().CreateNode(effectTemplate, root);
    }
    instance->SetActive(false);
    availableVFX.push_back(instance);
    ++_instanceCount;
}

void VFXPool::ShowVFX(Platform::Vector3 postion, Platform::Quaternion rotation, Platform::Color color) {
    const Burst burst{postion, rotation, color};
    ShowVFX(std::span<const Burst>(&burst, 1));
}

void VFXPool::ShowVFX(std::span<const Burst> bursts) {
    // An inactive pool could not time the instance's return: nothing is shown.
    if (!Node().ActiveInHierarchy() || Node().IsBeingDestroyed()) return;
    // Every instance stands under root, so the world-to-root step is the same for the whole batch; it is
    // what Transform::SetPosition and SetRotation work out from the parent, so the places are the same.
    PoseUnder parent;
    for (const Burst& burst : bursts) Show(burst, parent);
}

void VFXPool::Show(const Burst& burst, PoseUnder& parent) {
    if (availableVFX.empty()) CreateVFX();
    Platform::SceneNode* instance = availableVFX.back();
    availableVFX.pop_back();
    Platform::Transform& place = instance->GetTransform();
    const Platform::Transform* above = place.Parent();
    if (above == nullptr) {
        place.SetPosition(burst.position);
        place.SetRotation(burst.rotation);
    } else {
        if (above != parent.node) {
            parent.node = above;
            parent.toLocal = above->WorldToLocalMatrix();
            parent.unturn = above->Rotation().Inverse();
        }
        place.SetLocalPosition(parent.toLocal.MultiplyPoint(burst.position));
        place.SetLocalRotation(parent.unturn * burst.rotation);
    }
    const Platform::Color color = burst.color;
    if (auto* particles = instance->GetComponentInChildren<Platform::ParticleSystem>(true)) {
        if (const BurstLook* look = BurstLook::Nearest(looks, color)) look->ApplyTo(*particles);
        particles->main.startColor = color;
    }
    instance->SetActive(true);
    _busy.push_back(instance);
    StartTask(ReturnAfter(instance, aliveTime));
}

Platform::Task VFXPool::ReturnAfter(Platform::SceneNode* instance, float seconds) {
    co_await Platform::WaitSeconds{seconds};
    Return(instance);
}

void VFXPool::Return(Platform::SceneNode* instance) {
    const auto found = std::find(_busy.begin(), _busy.end(), instance);
    if (found == _busy.end()) return;
    _busy.erase(found);
    instance->SetActive(false);
    availableVFX.push_back(instance);
}

void VFXPool::OnDisable() {
    // The return timers stop with the pool (deactivation stops them anyway); nothing would bring these
    // instances back otherwise.
    StopAllTasks();
    const std::vector<Platform::SceneNode*> out = _busy;
    for (Platform::SceneNode* instance : out) {
        if (!instance->IsBeingDestroyed()) Return(instance);
    }
    _busy.clear();
}

}  // namespace Stackrise
