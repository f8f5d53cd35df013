// SDL audio output fed by the mixer; see AudioDevice.h.
#include "platform/sdl/AudioDevice.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/audio/AudioMixer.h"

namespace Platform::Sdl {

// Any early return leaves _device at 0, the value that IsOpen, DriverName and the destructor all
// take to mean silent.
AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer, int bufferFrames) : _mixer(std::move(mixer)) {
    if (!_mixer) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        Log::Warning("AUDIO: SDL audio is not started -> silent");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = _mixer->SampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::OutputChannels;
    // A request for 256 frames becomes 512 and one for 4096 becomes 1024, so the value also fits
    // Uint16.
    wanted.samples = static_cast<Uint16>(std::clamp(bufferFrames, MinimumBufferFrames, MaximumBufferFrames));
    wanted.callback = &AudioDevice::Callback;
    // The audio thread gets a raw pointer; the shared _mixer member keeps the mixer alive for as
    // long as the device can call back.
    wanted.userdata = _mixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from the mixer's format, so the mixer never sees another one.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        Log::Warning(std::string("AUDIO: cannot open an audio device (") + SDL_GetError() + ") -> silent");
        return;
    }
    _bufferFrames = obtained.samples;
    // SDL opens devices paused, so callbacks start only here.
    SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
    // Closing stops the callback before _mixer is released, as members are destroyed after this
    // body.
    if (_device != 0) SDL_CloseAudioDevice(_device);
}

std::string AudioDevice::DriverName() const {
    const char* driver = _device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

void AudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // SDL gives the length in bytes: with two float channels a frame takes 8, so 8192 bytes are
    // 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::OutputChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Platform::Sdl
