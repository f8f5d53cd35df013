// BurstLook: the particle looks of the tile colours.
#include "effects/BurstLook.h"

namespace Stackrise {

using Platform::Color;

std::vector<BurstLook> BurstLook::Defaults() {
    return {
        // Embers: quick, small, falling fast.
        {Color::FromBytes(231, 76, 60), 14, {0.06f, 0.12f}, {2.0f, 3.5f}, {0.3f, 0.5f}, 6.0f},
        // Leaves: fewer, larger, drifting.
        {Color::FromBytes(46, 204, 113), 9, {0.12f, 0.2f}, {0.8f, 1.6f}, {0.5f, 0.8f}, 1.0f},
        // Drops: heavy, falling hardest.
        {Color::FromBytes(52, 152, 219), 10, {0.1f, 0.18f}, {1.2f, 2.2f}, {0.4f, 0.6f}, 9.0f},
        // Crackle: many tiny sparks, fastest.
        {Color::FromBytes(241, 196, 15), 18, {0.04f, 0.09f}, {2.5f, 4.0f}, {0.25f, 0.45f}, 3.0f},
        // Dust: a slow, soft puff.
        {Color::FromBytes(236, 240, 241), 8, {0.14f, 0.24f}, {0.5f, 1.0f}, {0.5f, 0.7f}, 0.5f},
    };
}

const BurstLook* BurstLook::Nearest(std::span<const BurstLook> looks, Color color) {
    const BurstLook* best = nullptr;
    float bestDistance = 0.0f;
    for (const BurstLook& look : looks) {
        const float dr = look.color.r - color.r;
        const float dg = look.color.g - color.g;
        const float db = look.color.b - color.b;
        const float distance = dr * dr + dg * dg + db * db;
        if (best == nullptr || distance < bestDistance) {
            best = &look;
            bestDistance = distance;
        }
    }
    return best;
}

void BurstLook::ApplyTo(Platform::ParticleSystem& system) const {
    system.main.startSize = startSize;
    system.main.startSpeed = startSpeed;
    system.main.startLifetime = startLifetime;
    system.main.gravity = gravity;
    system.main.maxParticles = sparks;
    // The burst's first entry is the one the look sizes (the template's single burst at time 0).
    if (system.emission.bursts.empty())
        system.emission.bursts.push_back({0.0f, sparks});
    else
        system.emission.bursts.front().count = sparks;
}

}  // namespace Stackrise
