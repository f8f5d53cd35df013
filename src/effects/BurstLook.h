// BurstLook: how the removal burst of one tile colour moves — how many sparks, how big and fast they fly
// and how hard they fall — so red tiles throw embers, green ones drift like leaves, blue ones drop like
// water, yellow ones crackle and blank ones puff dust. VFXPool picks the look whose colour is nearest the
// removed tile's main colour (the colour itself is always the tile's).
// Depends on platform/core (particle ranges, colours).
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/render/ParticleSystem.h"

namespace Stackrise {

// The particle look of one tile colour.
struct BurstLook {
    Platform::Color color;                  // the tile colour the look belongs to
    int sparks = 12;                        // particles per burst
    Platform::ParticleRange startSize;      // world units (cells)
    Platform::ParticleRange startSpeed;     // cells per second
    Platform::ParticleRange startLifetime;  // seconds
    float gravity = 4.0f;                   // cells per second squared

    // The looks of the built-in tile colours (red, green, blue, yellow, blank).
    [[nodiscard]] static std::vector<BurstLook> Defaults();
    // The look whose colour is nearest (RGB distance) to color; nullptr for an empty list.
    [[nodiscard]] static const BurstLook* Nearest(std::span<const BurstLook> looks, Platform::Color color);
    // Gives the burst's particle system this look.
    void ApplyTo(Platform::ParticleSystem& system) const;
};

}  // namespace Stackrise
