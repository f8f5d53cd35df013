// DrawRecording: the rasterising SDL calls of frames, kept while a recording is on, so the same calls
// can be replayed with plain SDL — a frame without the scene walk, the vertex building and the texture
// look-ups: the floor the scene renderer is measured against (bench/render), and the material of the
// per-call raster profile. The scene renderer, its shaders and the text renderer add each call they make
// (copies, fills, clears, geometry, render-target switches), with the state it was made in (blend mode,
// colour and alpha modulation, flips, clip) and what it drew (a short label such as "ui image").
// Textures are held by pointer: replay while the renderer that made them is alive. Main thread only;
// off by default, and then Add is one branch.
// Depends on SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Platform::Sdl {

// One recorded call.
struct DrawCall {
    enum class Op { Clear, Fill, Copy, CopyFlipped, Geometry, Target };
    Op op = Op::Copy;
    SDL_Texture* texture = nullptr;  // Target: the render target (nullptr: the screen)
    SDL_Rect source{};               // Target: the clip rectangle (empty: none)
    SDL_FRect target{};
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const char* what = nullptr;  // what the call drew, from DrawRecording::Drawing (static text)
};

// The recording of the calls made while it is on.
class DrawRecording {
public:
    static void Start() {
        Calls().clear();
        On() = true;
    }
    static std::vector<DrawCall> Stop() {
        On() = false;
        return std::move(Calls());
    }
    [[nodiscard]] static bool Recording() { return On(); }
    // Names what the next calls draw (a static string); kept until the next name.
    static void Drawing(const char* what) {
        if (On()) Label() = what;
    }
    // The current name (nullptr when not recording), for calls made later than they were asked for.
    [[nodiscard]] static const char* CurrentLabel() { return On() ? Label() : nullptr; }
    static void Add(DrawCall call) {
        if (!On()) return;
        if (call.what == nullptr) call.what = Label();
        Calls().push_back(std::move(call));
    }

    // Makes the calls again on the renderer, as they were made (targets included).
    static void Replay(SDL_Renderer* renderer, const std::vector<DrawCall>& calls) {
        for (const DrawCall& call : calls) ReplayOne(renderer, call);
    }

    static void ReplayOne(SDL_Renderer* renderer, const DrawCall& call) {
        ++Replayed();
        switch (call.op) {
            case DrawCall::Op::Target:
                SDL_SetRenderTarget(renderer, call.texture);
                SDL_RenderSetClipRect(renderer, call.source.w > 0 ? &call.source : nullptr);
                break;
            case DrawCall::Op::Clear:
                SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
                SDL_RenderClear(renderer);
                break;
            case DrawCall::Op::Fill:
                SDL_SetRenderDrawBlendMode(renderer, call.blend);
                SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
                SDL_RenderFillRectF(renderer, &call.target);
                break;
            case DrawCall::Op::Copy:
            case DrawCall::Op::CopyFlipped:
                SDL_SetTextureBlendMode(call.texture, call.blend);
                SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
                SDL_SetTextureAlphaMod(call.texture, call.color.a);
                if (call.op == DrawCall::Op::Copy)
                    SDL_RenderCopyF(renderer, call.texture, &call.source, &call.target);
                else
                    SDL_RenderCopyExF(renderer, call.texture, &call.source, &call.target, 0.0, nullptr, call.flip);
                break;
            case DrawCall::Op::Geometry:
                if (call.texture != nullptr)
                    SDL_SetTextureBlendMode(call.texture, call.blend);
                else
                    SDL_SetRenderDrawBlendMode(renderer, call.blend);
                SDL_RenderGeometry(renderer, call.texture, call.vertices.data(),
                                   static_cast<int>(call.vertices.size()), call.indices.data(),
                                   static_cast<int>(call.indices.size()));
                break;
        }
    }

    // Calls replayed so far: a replay sets the states of the textures it copies, so what a drawer
    // remembers having set on them holds only while this stays the same.
    [[nodiscard]] static std::uint64_t ReplayedCalls() { return Replayed(); }

private:
    static std::uint64_t& Replayed() {
        static std::uint64_t replayed = 0;
        return replayed;
    }
    static bool& On() {
        static bool on = false;
        return on;
    }
    static const char*& Label() {
        static const char* label = "";
        return label;
    }
    static std::vector<DrawCall>& Calls() {
        static std::vector<DrawCall> calls;
        return calls;
    }
};

}  // namespace Platform::Sdl
