// The SDL platform the render benches draw with: headless, no audio, its hooks installed in the engine.
#pragma once

#include <memory>

#include "platform/sdl/SdlPlatform.h"

namespace RenderBench {

inline std::unique_ptr<Platform::Sdl::SdlPlatform> HeadlessPlatform(int width, int height) {
    Platform::Sdl::SdlPlatform::Options options;
    options.display = {.width = width, .height = height, .headless = true};
    options.audio = false;
    auto platform = std::make_unique<Platform::Sdl::SdlPlatform>(options);
    platform->InstallHooks();
    return platform;
}

}  // namespace RenderBench
