// The SDL backend assembled and plugged into the engine; see SdlPlatform.h.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/sdl/RasterClock.h"

namespace Platform::Sdl {
namespace {

constexpr int DefaultFrameRate = 60;  // frames per second when the target is the platform's default

SdlRuntime::Options RuntimeOptions(const SdlPlatform::Options& options) {
    // SIGTERM and SIGINT are QuitSignals' to handle; SDL's own handlers would only stand in the way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A headless run plays its audio into SDL's dummy driver: consumed in real time, never heard.
    if (options.display.headless && options.audio) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return {.video = !options.display.headless, .audio = options.audio};
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) : _runtime(RuntimeOptions(options)) {
    _display = std::make_unique<Display>(options.display);
    _renderer = std::make_unique<SceneRenderer>(_display->Renderer());
    _input = std::make_unique<SdlInput>(*_display);
    _input->onDeviceReset = [this] { _renderer->ReleaseDeviceTextures(); };
    if (options.audio)
        _audio = std::make_unique<AudioDevice>(AudioMixer::MainShared(), options.audioBufferFrames);
}

SdlPlatform::~SdlPlatform() {
    RemoveHooks();
}

void SdlPlatform::InstallHooks() {
    Engine::SetInputHook([this] { PollInput(); });
    Engine::SetRenderHook([this] { RenderFrame(); });
    if (!_display->Headless()) {
        _lastCounter = SDL_GetPerformanceCounter();
        Engine::SetFrameStepSource([this] { return MeasureFrameStep(); });
    }
    _hooksInstalled = true;
}

void SdlPlatform::RemoveHooks() {
    if (!_hooksInstalled) return;
    Engine::SetInputHook({});
    Engine::SetRenderHook({});
    Engine::SetFrameStepSource({});
    _hooksInstalled = false;
}

void SdlPlatform::PollInput() {
    // On the main thread, inside the frame, like every other lifecycle notification.
    if (QuitSignals::TakePending()) Application::Quit();
    _input->Poll();
}

float SdlPlatform::MeasureFrameStep() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    return static_cast<float>(seconds);
}

void SdlPlatform::RenderFrame() {
    _renderer->Render(_display->GetViewport());
    if (_screenshot) {
        try {
            _display->SavePng(*_screenshot);
        } catch (const std::exception& error) {
            Log::Error(std::string("RENDER: screenshot failed: ") + error.what() + " -> no file");
        }
        _screenshot.reset();
    }
    _display->Present();
}

void SdlPlatform::RequestScreenshot(std::filesystem::path path) {
    _screenshot = std::move(path);
}

void SdlPlatform::Pace() {
    if (_display->Headless()) return;
    const int target = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : DefaultFrameRate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / frequency;
    const double remaining = 1.0 / target - elapsed;
    // Vsync already waits for the screen; the delay only holds frames that came in early.
    if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

void SdlPlatform::EnableFrameStats() {
    if (!_frameStats) _frameStats = std::make_unique<FrameStats>();
}

void SdlPlatform::RunMeasuredFrame() {
    if (!_frameStats) {
        Engine::RunFrame();
        return;
    }
    // The whole engine frame: input, updates, tasks, late update, the render hook (scene walk, SDL's
    // drawing, present) and the end of frame. The raster clock holds the SDL drawing and present part;
    // the rest is game CPU. A screenshot's PNG writing falls in game CPU, so runs measure without one.
    (void)RasterClock::Take();  // drawing done outside Run (a screenshot) is not this frame's
    const auto start = std::chrono::steady_clock::now();
    Engine::RunFrame();
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double raster = RasterClock::Take() * 1000.0;  // ms
    _frameStats->Add(total, std::max(total - raster, 0.0));
}

void SdlPlatform::RunLoadingFrame(const std::function<void()>& afterStart) {
    _frameStart = SDL_GetPerformanceCounter();
    Engine::RunFrame();
    if (afterStart) afterStart();
    _renderer->WarmUp(_display->GetViewport());
    (void)RasterClock::Take();  // the warm-up's drawing belongs to no frame of play
    Pace();
}

int SdlPlatform::Run(int frameLimit) {
    int frames = 0;
    while (!Application::QuitRequested() && (frameLimit <= 0 || frames < frameLimit)) {
        _frameStart = SDL_GetPerformanceCounter();
        RunMeasuredFrame();
        ++frames;
        Pace();
    }
    return frames;
}

}  // namespace Platform::Sdl
