// SdlRuntime: SDL2, SDL2_ttf and SDL2_image started for the lifetime of one object — video (for a
// window) and audio only when asked, so a headless run never needs a display. The touch hints are set
// first: touches are not repeated as mouse events and the mouse is not repeated as touches, since the
// input layer treats the mouse as one finger itself. Before them, the allocator's policy for big blocks
// is set (HeapPolicy.h). Constructing one throws std::runtime_error with SDL's error text when a
// subsystem cannot start. Depends on SDL2, SDL2_ttf, SDL2_image, HeapPolicy.
#pragma once

#include <cstdint>

namespace Platform::Sdl {

// The SDL libraries, started and stopped (subsystems are reference counted by SDL).
class SdlRuntime {
public:
    struct Options {
        bool video = false;  // a window will be opened
        bool audio = false;  // an audio device will be opened
    };

    explicit SdlRuntime(Options options);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

private:
    std::uint32_t _subsystems = 0;
    bool _ttf = false;
    bool _image = false;
};

}  // namespace Platform::Sdl
