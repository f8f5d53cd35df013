// Display: where frames go — a resizable, HiDPI-aware window with SDL's accelerated renderer (vsync), or
// an offscreen ARGB8888 surface with SDL's software renderer for headless runs. Both are drawn by the
// same code (SceneRenderer); the content keeps its 9:16 shape in any output size through Viewport.
// The output size is queried again after every window event, so resizes and moving to a screen of
// another pixel density take effect at the next frame. ReadPixels/SavePng read the frame last drawn
// (before Present for a window). Throws std::runtime_error with SDL's text when it cannot be created.
// Depends on SDL2, SDL2_image, platform/core (Viewport, Image).
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/AssetPackage.h"
#include "platform/core/ui/Viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Platform::Sdl {

// The frame output: a window or an offscreen surface.
class Display {
public:
    static constexpr int DefaultWidth = 720;    // pixels
    static constexpr int DefaultHeight = 1280;  // pixels

    struct Options {
        int width = DefaultWidth;    // window units, or pixels offscreen
        int height = DefaultHeight;  // window units, or pixels offscreen
        bool headless = true;        // offscreen software rendering, no window
        bool vsync = true;
        std::string title = "Stackrise";
    };

    explicit Display(const Options& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] bool Headless() const { return _window == nullptr; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return _renderer; }
    [[nodiscard]] SDL_Window* Window() const { return _window; }
    // The renderer SDL picked ("software", "opengl", ...).
    [[nodiscard]] std::string RendererName() const;
    [[nodiscard]] bool VsyncActive() const { return _vsync; }

    // Re-reads the output and window sizes (after window events).
    void Refresh();
    [[nodiscard]] const Viewport& GetViewport() const { return _viewport; }

    void Present();
    // The pixels of the frame last drawn, RGBA8, top row first.
    [[nodiscard]] Image ReadPixels() const;
    // Writes the frame last drawn as a PNG; throws std::runtime_error with SDL_image's text on failure.
    void SavePng(const std::filesystem::path& path) const;

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // the offscreen frame
    bool _vsync = false;
    Viewport _viewport;
};

}  // namespace Platform::Sdl
