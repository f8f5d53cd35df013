// Where two snapshots of a scene differ: the first list entry that is not the same, exactly, in the
// world, the lights, the main camera or the graphics behind and over the world; empty when none does.
#pragma once

#include <string>

#include "platform/sdl/SceneSnapshot.h"

namespace TestSupport {

inline std::string SnapshotDifference(const Platform::Sdl::SceneSnapshot& a, const Platform::Sdl::SceneSnapshot& b) {
    const auto& aWorld = a.World();
    const auto& bWorld = b.World();
    if (aWorld.size() != bWorld.size())
        return "world items: " + std::to_string(aWorld.size()) + " against " + std::to_string(bWorld.size());
    for (std::size_t i = 0; i < bWorld.size(); ++i) {
        const auto& x = aWorld[i];
        const auto& y = bWorld[i];
        if (x.component != y.component || x.kind != y.kind || x.order != y.order || x.overUI != y.overUI ||
            !(x.toWorld == y.toWorld))
            return "world item " + std::to_string(i) + " (" + y.component->DebugName() + ")";
    }
    if (a.Lights() != b.Lights()) return "lights";
    if (a.MainCamera() != b.MainCamera()) return "main camera";
    for (const bool behind : {true, false}) {
        const auto& x = a.Graphics(behind);
        const auto& y = b.Graphics(behind);
        const std::string side = behind ? "behind the world" : "over the world";
        if (x.size() != y.size())
            return "graphics " + side + ": " + std::to_string(x.size()) + " against " + std::to_string(y.size());
        for (std::size_t i = 0; i < y.size(); ++i) {
            if (x[i].graphic != y[i].graphic || x[i].kind != y[i].kind || !(x[i].canvasRect == y[i].canvasRect) ||
                !(x[i].color == y[i].color))
                return "graphic " + std::to_string(i) + " " + side + " (" + y[i].graphic->DebugName() + ")";
        }
    }
    return {};
}

}  // namespace TestSupport
