// Window or offscreen frame output; see Display.h.
#include "platform/sdl/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/sdl/RasterClock.h"

namespace Platform::Sdl {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

constexpr Uint32 FramePixelFormat = SDL_PIXELFORMAT_ARGB8888;  // screen, targets and uploads alike

}  // namespace

Display::Display(const Options& options) {
    // A zero or negative size becomes 1 pixel.
    const int width = std::max(options.width, 1);
    const int height = std::max(options.height, 1);
    if (options.headless) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FramePixelFormat);
        if (_surface == nullptr) Fail("offscreen surface");
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (_renderer == nullptr) {
            // A constructor that throws never gets its destructor run, so each failure path
            // releases by hand what was already created.
            SDL_FreeSurface(_surface);
            Fail("software renderer");
        }
    } else {
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window == nullptr) Fail("window");
        const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                             (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
        _renderer = SDL_CreateRenderer(_window, -1, flags);
        if (_renderer == nullptr) {
            Log::Warning(std::string("RENDER: no accelerated renderer (") + SDL_GetError() +
                         ") -> software renderer");
            // The second attempt asks for no vsync, even when the options do.
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (_renderer == nullptr) {
            SDL_DestroyWindow(_window);
            Fail("renderer");
        }
        // Vsync is taken from what the renderer reports rather than from the options, since a
        // driver may refuse it and the fallback does not request it. Headless output keeps false.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) == 0)
            _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // This needs the finished renderer, and gives the viewport a valid mapping before the first
    // window event.
    Refresh();
}

// The renderer goes first because it draws into the surface or window released after it. Only one
// of those two exists, depending on the headless option.
Display::~Display() {
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    if (_window != nullptr) SDL_DestroyWindow(_window);
}

std::string Display::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

void Display::Refresh() {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    // Stays zero when headless, which Viewport::Fit takes as window units being pixels. A 720 ×
    // 1280 window on a screen of double density passes that size along with an output of 1440 ×
    // 2560.
    Vector2 windowSize;
    if (_window != nullptr) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        windowSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    _viewport =
        Viewport::Fit({static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, windowSize);
}

void Display::Present() {
    // The scope lasts until the method returns, so the present call is timed as raster work.
    RasterClock::Scope raster;
    SDL_RenderPresent(_renderer);
}

Image Display::ReadPixels() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, so 720 × 1280 takes 3,686,400 bytes. Widening before multiplying keeps
    // large sizes from overflowing int.
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    SDL_SetRenderTarget(_renderer, nullptr);
    // The pitch of width * 4 means rows without padding, the layout SavePng relies on when it
    // wraps these pixels.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4) != 0)
        Fail("reading the frame");
    return image;
}

void Display::SavePng(const std::filesystem::path& path) const {
    Image image = ReadPixels();
    // The surface borrows the pixels without copying them, so image must outlive it; freeing the
    // surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) Fail("screenshot surface");
    if (path.has_parent_path()) {
        // The error code keeps a failed directory creation from throwing here; the PNG write then
        // fails and reports the problem.
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is checked, so the throwing path releases the surface too.
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error("saving " + path.string() + ": " + IMG_GetError());
}

}  // namespace Platform::Sdl
