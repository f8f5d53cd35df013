// A headless SDL backend on a fresh engine for the backend tests, with pixel read-back helpers and the
// tolerances the picture checks use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/Texture.h"
#include "platform/sdl/SdlPlatform.h"

namespace SdlTest {

constexpr int ColorTolerance = 8;  // 8-bit channel steps: filtering and rounding of the software renderer

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

inline Rgba PixelAt(const Platform::Image& image, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4u;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

inline Rgba ToRgba(Platform::Color color) {
    return {static_cast<int>(color.r * 255.0f + 0.5f), static_cast<int>(color.g * 255.0f + 0.5f),
            static_cast<int>(color.b * 255.0f + 0.5f), 255};
}

// True when every colour channel is within the tolerance.
inline bool Near(Rgba a, Rgba b, int tolerance = ColorTolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string ToString(Rgba c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A headless 720 × 1280 (or other) backend with a camera of orthographic size 5 at the origin, so one
// world unit is 128 pixels at 720 × 1280 and the world origin is the centre of the canvas.
class SdlFixture {
public:
    static constexpr Platform::Color Background = Platform::Color::FromBytes(20, 24, 40);

    explicit SdlFixture(int width = 720, int height = 1280) {
        Platform::Log::SetEchoToStderr(false);
        Platform::Sdl::SdlPlatform::Options options;
        options.display.width = width;
        options.display.height = height;
        options.display.headless = true;
        options.audio = false;
        platform = std::make_unique<Platform::Sdl::SdlPlatform>(options);
        platform->InstallHooks();
        auto& cameraNode = engine.CreateNode("Camera");
        cameraNode.SetTag(Platform::Camera::MainCameraTag);
        camera = &cameraNode.AddComponent<Platform::Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(Background);
    }

    // A sprite renderer showing a white square of the given world size.
    Platform::SpriteRenderer& Square(const std::string& name, Platform::Vector3 position, float size,
                                     Platform::Color tint) {
        auto& node = engine.CreateNode(name);
        node.GetTransform().SetPosition(position);
        auto& renderer = node.AddComponent<Platform::SpriteRenderer>();
        auto texture = Platform::Texture::Solid("white", 16, 16, Platform::Color::White());
        renderer.SetSprite(Platform::Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f / size));
        renderer.SetColor(tint);
        return renderer;
    }

    // Draws one frame and reads it back.
    Platform::Image Frame() {
        engine.RunFrames(1);
        return platform->GetDisplay().ReadPixels();
    }

    // World point → pixel of a 720 × 1280 frame with the fixture's camera.
    static std::pair<int, int> WorldPixel(float x, float y) {
        return {static_cast<int>(360.0f + x * 128.0f), static_cast<int>(640.0f - y * 128.0f)};
    }

    Platform::EngineHarness engine;
    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    Platform::Camera* camera = nullptr;
};

}  // namespace SdlTest
