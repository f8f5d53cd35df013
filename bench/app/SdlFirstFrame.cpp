// The anchor of the game's start-up: what the platform layer starts with when headless, done with plain
// SDL and nothing of the game — the events and audio subsystems (SDL's dummy audio driver), an audio
// device playing silence, the font library, a software renderer on a 720 x 1280 ARGB8888 surface, one
// cleared and presented frame, and everything shut down again. bench_app times this program's whole
// run beside the game's first frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace {

void Silence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return 1;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) return 1;
    SDL_PauseAudioDevice(device, 0);
    if (TTF_Init() != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    return 0;
}
