// AudioDevice: SDL's audio output fed by a mixer: 32-bit float stereo at the mixer's rate, buffers of
// 512–1024 frames (about 11–21 ms at 48 kHz), SDL converting to whatever the hardware wants. The SDL
// callback runs on SDL's audio thread and calls AudioMixer::Mix. A device that cannot be opened is
// logged and the game runs silent. Headless runs use SDL's dummy driver, which consumes the audio in
// real time without any sound. Depends on SDL2, audio/AudioMixer.h.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace Platform {
class AudioMixer;
}

namespace Platform::Sdl {

// The audio output of the engine's mixer.
class AudioDevice {
public:
    static constexpr int MinimumBufferFrames = 512;   // frames per callback
    static constexpr int MaximumBufferFrames = 1024;  // frames per callback

    AudioDevice(std::shared_ptr<AudioMixer> mixer, int bufferFrames = MaximumBufferFrames);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    [[nodiscard]] bool IsOpen() const { return _device != 0; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...), empty when closed.
    [[nodiscard]] std::string DriverName() const;
    // Frames per callback the device was opened with.
    [[nodiscard]] int BufferFrames() const { return _bufferFrames; }

private:
    static void Callback(void* userdata, Uint8* stream, int length);

    std::shared_ptr<AudioMixer> _mixer;
    SDL_AudioDeviceID _device = 0;
    int _bufferFrames = 0;
};

}  // namespace Platform::Sdl
