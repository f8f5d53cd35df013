// SceneRenderer: draws the active scene on an SDL renderer, the same code for the window's accelerated
// renderer and the offscreen software one. A frame:
//   1. the output is cleared black (on the software renderer only when the 9:16 canvas leaves bars
//      around it, which stay black);
//   2. the world, inside the canvas area only: the main camera's background colour, then every sprite
//      renderer, line renderer and particle system, by sorting order (ties in scene order), seen through
//      the orthographic main camera; the global lights' colour × intensity (summed) scales their colours
//      (no global light: unchanged; above 1 a sprite is drawn again additively for the excess), and each point light then adds its colour × intensity as a soft
//      glow fading out to its outer radius (stretched by the light node's scale);
//   3. the enabled full-screen passes (PostProcessing), each drawing the world so far through its
//      shader; the world is drawn into an ARGB8888 target texture only while a pass is on;
//   4. the UI of every canvas on top, unlit and unaffected by the passes: images (sprites or plain,
//      optionally rounded, rectangles), texts, tinted by fade groups and control states; at a
//      WorldOverlay graphic, the sprites marked OverUI (lit, but not through the passes).
// Axis-aligned quads (most sprites, particles, UI pieces) go to SDL as copies or fills, which its software
// renderer draws far faster than triangles, queued until the next flush (CopyQueue) so that preparing
// them is not interleaved with SDL's blits; rotated ones are sent as geometry, batched while they share a
// texture and blending. Copies, texts included, go through ScaledCopyCache: one drawn the same way as in
// an earlier frame is copied 1:1 from a texture baked at its size and colour.
// Depends on SDL2, platform/core (scene, render/, ui/), SceneSnapshot, MaterialMemo, CopyQueue,
// ScaledCopyCache, TextureCache, TextRenderer, ShaderRegistry.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/CopyQueue.h"
#include "platform/sdl/MaterialMemo.h"
#include "platform/sdl/ScaledCopyCache.h"
#include "platform/sdl/SceneSnapshot.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace Platform {
class Viewport;
class Scene;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;
class UIImage;
class Text;
class Graphic;
}  // namespace Platform

namespace Platform::Sdl {

// The 2D renderer of the engine's scene.
class SceneRenderer {
public:
    // What the last frame drew.
    struct Stats {
        int sprites = 0;
        int lines = 0;
        int particles = 0;
        int uiGraphics = 0;
        int passes = 0;
        int geometryBatches = 0;  // SDL_RenderGeometry calls
        int copies = 0;           // axis-aligned quads sent as SDL copies or fills
    };

    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the active scene onto the renderer's output, fitted by the viewport.
    void Render(const Viewport& viewport);
    [[nodiscard]] const Stats& LastFrame() const { return _stats; }

    // Makes what the scene will draw before it is needed, so no frame of play pays for it: uploads the
    // pictures of every sprite renderer, UI image and particle material, on inactive nodes too (the
    // pools' visuals), and the resident textures (ResidentTextures: a skin's every picture), then draws
    // the scene once without presenting. Every text with a string, shown or not (views not shown yet,
    // faded-out labels), is fitted and rasterised at the rect it will be drawn in.
    void WarmUp(const Viewport& viewport);
    // Drops every uploaded texture and target (after SDL reports a render-device reset); they are made
    // again from the engine's data at the next frame.
    void ReleaseDeviceTextures();

    // For shader routines: queues a textured (or, with nullptr, plain) quad, batched with its neighbours.
    void DrawQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_BlendMode blend);
    // Queues triangles (indices into vertices).
    void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, SDL_BlendMode blend);
    // Sends the queued copies and fills, then the queued geometry, to SDL.
    void Flush();
    [[nodiscard]] SDL_Renderer* Sdl() const { return _renderer; }
    [[nodiscard]] TextureCache& Textures() { return _textures; }
    [[nodiscard]] TextRenderer& Texts() { return _texts; }
    [[nodiscard]] ScaledCopyCache& Copies() { return _copies; }

private:
    struct PointLight {
        Vector3 position;
        Color color;  // colour × intensity
        float inner = 0.0f;
        float outer = 1.0f;
        Vector3 scale = Vector3::One();  // the light node's world scale
    };
    // The sides of an axis-aligned rectangle as its corners give them: left and right, bottom and top
    // (on screen, y down, top above bottom; either may come the other way round, a flip).
    struct Edges {
        float left, right, bottom, top;
    };
    // The snapshot's world renderers by sorting order; the sprites marked OverUI apart when a WorldOverlay
    // is drawn.
    void CollectWorld(bool overlayDrawn);
    // Stable, by sorting order (ties in scene order).
    static void SortByOrder(std::vector<const SceneSnapshot::WorldItem*>& items);
    void CollectLights();
    void DrawItems(const std::vector<const SceneSnapshot::WorldItem*>& items);
    // Asks for what the sprites a few items after items[at] will read (see Prefetch).
    void PrefetchSprites(const std::vector<const SceneSnapshot::WorldItem*>& items, std::size_t at);
    void DrawWorld(const SDL_FRect& area);
    // The overlay layer onto the screen's canvas area, at the WorldOverlay's place in the UI.
    void DrawOverlay(const Viewport& viewport);
    void DrawSprite(const SpriteRenderer& sprite, const Matrix4x4& toWorld);
    // A sprite drawn by the built-in default routine, neither rotated nor sheared: queued as a copy from
    // three of its corners, as DrawQuad would queue its quad. False (nothing drawn) for any other.
    bool CopyUpright(SDL_Texture* texture, const Matrix4x4& toWorld, const Rect& bounds, SDL_Color color, Edges uv);
    void DrawLine(const LineRenderer& line, const Matrix4x4& nodeToWorld);
    void DrawParticles(const ParticleSystem& system);
    // Draws the world through the enabled passes onto content; false, drawing nothing, when no pass can run.
    bool RunPasses(const Viewport& viewport, const SDL_FRect& content, SDL_Color background);
    // The graphics of the canvases behind the world or of the others, offset by (dx, dy) screen pixels
    // (a render target without the letterbox's offset).
    void DrawUI(const Viewport& viewport, bool behindWorld, float dx = 0.0f, float dy = 0.0f);
    // Asks for what the images a few items after items[at] will read (see Prefetch).
    void PrefetchImages(const std::vector<SceneSnapshot::UIItem>& items, std::size_t at);
    void DrawImage(const UIImage& image, const SDL_FRect& rect, Color color, float scale);
    // Queues the text's copy with the others (its glyphs rasterised first when it changed).
    void DrawText(const Text& text, const SDL_FRect& rect, float scale, SDL_Color color);
    void DrawRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
    // A screen rectangle (top < bottom), texture coordinates u0,v0 at its top left and u1,v1 at its bottom
    // right.
    void DrawScreenRect(SDL_Texture* texture, float left, float top, float right, float bottom,
                        SDL_Color color, float u0, float v0, float u1, float v1, SDL_BlendMode blend);
    [[nodiscard]] static bool AxisAligned(const SDL_Vertex (&quad)[4]);
    void CopyQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_BlendMode blend);
    // An axis-aligned rectangle of one colour queued as a copy of the texture's uv rectangle, or without a
    // texture as a fill; what CopyQuad makes of a quad with those corners.
    void CopyRect(SDL_Texture* texture, Edges screen, SDL_Color color, Edges uv, SDL_BlendMode blend);
    [[nodiscard]] SDL_FPoint ToPixel(Vector3 world) const;
    void DrawPointLights();
    [[nodiscard]] SDL_Color Lit(Color color, Vector3 world) const;
    SDL_Texture* Target(SDL_Texture*& target, int width, int height);
    void MakeDiscs();
    // Draws on target (nullptr: the screen) inside clip (nullptr: everywhere).
    void UseTarget(SDL_Texture* target, const SDL_Rect* clip);
    // Clears the current target, its time on the raster clock.
    void RasterClear();
    void LogOnce(const std::string& key, const std::string& message);

    SDL_Renderer* _renderer;
    bool _software = false;  // SDL's software renderer (offscreen, or the window's fallback)
    TextureCache _textures;
    TextRenderer _texts;
    ScaledCopyCache _copies;  // copies drawn the same way frame after frame, baked to 1:1
    SDL_Texture* _disc = nullptr;      // white disc with a one-pixel soft edge: rounded corners
    SDL_Texture* _softDisc = nullptr;  // white disc fading out from its centre: particles
    SDL_Texture* _sceneTarget = nullptr;
    SDL_Texture* _passTarget = nullptr;
    Stats _stats;
    // The ResidentTextures generation the texture cache holds (checked once per frame).
    static constexpr std::uint64_t NoResidentGeneration = ~std::uint64_t{0};
    std::uint64_t _residentGeneration = NoResidentGeneration;

    MaterialMemo _materials;
    const SpriteShader* _defaultShader = nullptr;  // "Sprites/Default", looked up once per frame
    bool _defaultIsBuiltIn = false;                // it is DrawDefaultSprite (not one registered over it)

    // Per-frame state.
    SceneSnapshot _snapshot;
    std::vector<const SceneSnapshot::WorldItem*> _world;
    std::vector<const SceneSnapshot::WorldItem*> _overlay;  // drawn at the WorldOverlay graphic
    std::vector<PointLight> _pointLights;
    Color _globalLight;
    bool _lit = false;
    bool _overbright = false;  // a channel of the global light above 1: sprites get an additive second copy
    Rect _view;         // world rect seen by the camera
    SDL_FRect _area{};  // where the view lands on the current target

    // Axis-aligned quads waiting for the next Flush (always ahead of the geometry batch: a copy flushes
    // the batch before it is queued); their copies go through _copies when made.
    CopyQueue _queue{_renderer, _copies};

    // The geometry batch being built.
    SDL_Texture* _batchTexture = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;

    // Scratch of DrawLine, kept so drawing lines allocates nothing once they have been drawn.
    std::vector<Vector3> _lineWorld;
    std::vector<SDL_Vertex> _lineVertices;
    std::vector<int> _lineIndices;

    std::unordered_set<std::string> _logged;
};

// 8-bit channels of a colour (clamped).
[[nodiscard]] SDL_Color ToSdlColor(Color color);

}  // namespace Platform::Sdl
