// SdlPlatform: the SDL2 backend assembled — libraries, display (window or offscreen), scene renderer,
// event pump and audio device — and plugged into the engine's hooks: input (SdlInput::Poll), render
// (SceneRenderer, then any requested screenshot, then Present) and, in a window, a measured frame step.
// Run() drives Engine::RunFrame until the application quits or a frame budget is spent; in a window it
// also holds each frame to the application's target frame rate when vsync does not already. With frame
// stats on it times each RunFrame (the pacing wait excluded) and its share on the RasterClock.
// While it lives, SIGTERM and SIGINT quit the application at the next frame's input step (QuitSignals),
// like closing the window: OnApplicationQuit runs and Run() returns after that frame.
//
//   Platform::Sdl::SdlPlatform platform({.display = {.width = 720, .height = 1280, .headless = true}});
//   platform.InstallHooks();
//   BuildScene();
//   platform.RequestScreenshot("shot.png");   // taken from the next frame drawn
//   platform.Run(60);
// Depends on SdlRuntime, Display, SceneRenderer, SdlInput, AudioDevice, QuitSignals, RasterClock,
// platform/core (Engine, FrameStats,
// Time, Application, audio/AudioMixer).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/FrameStats.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRuntime.h"

namespace Platform::Sdl {

// The SDL backend of the engine.
class SdlPlatform {
public:
    struct Options {
        Display::Options display;
        bool audio = true;
        int audioBufferFrames = AudioDevice::MaximumBufferFrames;
    };

    explicit SdlPlatform(const Options& options);
    // Removes the engine hooks it installed.
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Plugs input, rendering and (in a window) the measured frame step into the engine. Engine::Reset
    // removes hooks, so call it again after a reset.
    void InstallHooks();
    void RemoveHooks();
    // Runs frames until Application::QuitRequested() or frameLimit frames (0 or less: no limit); returns
    // the number of frames run.
    int Run(int frameLimit);
    // The first frame, as loading rather than play: the scene starts (profiles, skins and the like are
    // read in its Start), afterStart runs (a start-up choice applied, e.g. a skin), then the renderer warms
    // up (SceneRenderer::WarmUp). Not measured by the frame stats, which time play, nor presented.
    void RunLoadingFrame(const std::function<void()>& afterStart = {});

    // The render hook's work: draw the scene, take a requested screenshot, present.
    void RenderFrame();
    // The next frame drawn is also written to path as a PNG (a failure is logged).
    void RequestScreenshot(std::filesystem::path path);
    // Measures every frame Run drives from now on (frame time, and game CPU = the frame without the
    // rasteriser's share); nullptr until enabled.
    void EnableFrameStats();
    [[nodiscard]] const FrameStats* Stats() const { return _frameStats.get(); }

    [[nodiscard]] Display& GetDisplay() { return *_display; }
    [[nodiscard]] SceneRenderer& Renderer() { return *_renderer; }
    [[nodiscard]] SdlInput& Input() { return *_input; }
    // nullptr when audio was not asked for.
    [[nodiscard]] AudioDevice* Audio() { return _audio.get(); }

private:
    float MeasureFrameStep();
    void Pace();
    // One engine frame, measured when frame stats are on.
    void RunMeasuredFrame();
    // The input hook's work: a quit signal, then SDL's event queue.
    void PollInput();

    SdlRuntime _runtime;
    // After the runtime, so it is put back before SDL shuts down (and SDL finds its own state).
    QuitSignals _quitSignals;
    std::unique_ptr<Display> _display;
    std::unique_ptr<SceneRenderer> _renderer;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<AudioDevice> _audio;
    std::optional<std::filesystem::path> _screenshot;
    std::unique_ptr<FrameStats> _frameStats;
    Uint64 _lastCounter = 0;
    Uint64 _frameStart = 0;
    bool _hooksInstalled = false;
};

}  // namespace Platform::Sdl
