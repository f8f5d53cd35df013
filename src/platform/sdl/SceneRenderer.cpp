// The 2D renderer of the engine's scene; see SceneRenderer.h.
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/ParticleSystem.h"
#include "platform/core/render/PostProcessing.h"
#include "platform/core/render/ResidentTextures.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Selectable.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/core/ui/UILayout.h"
#include "platform/core/ui/Viewport.h"
#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/PixelRounding.h"
#include "platform/sdl/Prefetch.h"
#include "platform/sdl/RasterClock.h"
#include "platform/sdl/RendererKind.h"
#include "platform/sdl/ShaderRegistry.h"

namespace Platform::Sdl {
namespace {

constexpr int DiscSize = 64;                     // pixels of the procedural disc textures
constexpr float MiterLimit = 2.0f;               // line joins: the longest miter, in half widths
constexpr std::size_t MaxBatchVertices = 65536;  // vertices per geometry call

std::uint8_t ToByte(float channel) {
    // Clamped to 0..1 (NaN gives 0) and rounded half up, as lround does for these non-negative values,
    // without its library call or branches (a frame converts a few hundred colours): the clamp is a
    // maximum and a minimum, and the truncation of a value from 0.5 to 255.5 is the rounding.
    const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(static_cast<int>(clamped * 255.0f + 0.5f));
}

SDL_Vertex Vertex(SDL_FPoint position, SDL_Color color, float u, float v) {
    return SDL_Vertex{position, color, SDL_FPoint{u, v}};
}

}  // namespace

SDL_Color ToSdlColor(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : _renderer(renderer),
      _software(IsSoftwareRenderer(renderer)),
      _textures(renderer),
      _texts(renderer),
      _copies(renderer) {
    _vertices.reserve(4096);
    _indices.reserve(6144);
}

SceneRenderer::~SceneRenderer() {
    ReleaseDeviceTextures();
}

void SceneRenderer::ReleaseDeviceTextures() {
    for (SDL_Texture** texture : {&_disc, &_softDisc, &_sceneTarget, &_passTarget}) {
        if (*texture != nullptr) SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
    _copies.Clear();
    _textures.Clear();
    _texts.Clear();
    _residentGeneration = NoResidentGeneration;  // the next frame uploads the resident textures again
}

void SceneRenderer::WarmUp(const Viewport& viewport) {
    const Scene& scene = Engine::ActiveScene();
    _snapshot.LearnKinds(scene);
    MakeDiscs();
    for (const SpriteRenderer* renderer : scene.FindObjectsOfType<SpriteRenderer>(true)) {
        if (const Sprite* sprite = renderer->Sprite().get(); sprite != nullptr && sprite->GetTexture())
            (void)_textures.Get(*sprite->GetTexture());
    }
    for (const UIImage* image : scene.FindObjectsOfType<UIImage>(true)) {
        if (const Sprite* sprite = image->Sprite().get(); sprite != nullptr && sprite->GetTexture())
            (void)_textures.Get(*sprite->GetTexture());
    }
    for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>(true)) {
        if (const Material* material = system->SharedMaterial().get()) {
            if (const Texture* main = _materials.Of(*material).mainTexture) (void)_textures.Get(*main);
        }
    }
    // Texts of views not shown yet (the header, the title's name and hint, the menu's pages): fitted and
    // rasterised where they will be drawn, so the frame a view first shows does not search for sizes.
    const float scale = viewport.Scale().y;
    // Strings a text is told it will show later (the hints' popup, the timer) are fitted there too, and
    // every text's font is opened with the common glyphs loaded, empty ones included (a score or a
    // counter whose strings come during play).
    for (const Text* text : scene.FindObjectsOfType<Text>(true)) {
        if (text->Node().GetRectTransform() == nullptr) continue;
        const Rect rect = viewport.CanvasToScreen(UILayout::CanvasRect(text->Node()));
        const SDL_FRect at{rect.x, rect.y, rect.width, rect.height};
        _texts.WarmFont(*text, scale);
        if (!text->GetText().empty()) (void)_texts.Measure(*text, at, scale);
        for (const std::string& expected : text->ExpectedTexts()) _texts.Prepare(*text, expected, at, scale);
    }
    Render(viewport);
}

void SceneRenderer::LogOnce(const std::string& key, const std::string& message) {
    if (_logged.insert(key).second) Log::Warning(message);
}

void SceneRenderer::MakeDiscs() {
    if (_disc != nullptr && _softDisc != nullptr) return;
    std::vector<Uint32> hard(DiscSize * DiscSize);
    std::vector<Uint32> soft(DiscSize * DiscSize);
    const float radius = DiscSize * 0.5f;
    for (int y = 0; y < DiscSize; ++y) {
        for (int x = 0; x < DiscSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float edge = Clamp01(radius - distance + 0.5f);  // one pixel of antialiasing
            const float fade = Clamp01(1.0f - distance / radius);
            const float glow = fade * fade * (3.0f - 2.0f * fade);  // smooth falloff to the rim
            hard[static_cast<std::size_t>(y * DiscSize + x)] =
                static_cast<Uint32>(ToByte(edge)) << 24 | 0xFFFFFFu;
            soft[static_cast<std::size_t>(y * DiscSize + x)] =
                static_cast<Uint32>(ToByte(glow)) << 24 | 0xFFFFFFu;
        }
    }
    auto make = [this](const std::vector<Uint32>& pixels) {
        SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, DiscSize, DiscSize);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), DiscSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        return texture;
    };
    if (_disc == nullptr) _disc = make(hard);
    if (_softDisc == nullptr) _softDisc = make(soft);
}

SDL_Texture* SceneRenderer::Target(SDL_Texture*& target, int width, int height) {
    if (target != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return target;
        SDL_DestroyTexture(target);
    }
    target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr) {
        LogOnce("target", std::string("RENDER: no render target (") + SDL_GetError() + ") -> passes skipped");
    } else {
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    }
    return target;
}

// ---- batching ----

void SceneRenderer::DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount, SDL_BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (texture != _batchTexture || blend != _batchBlend ||
        _vertices.size() + static_cast<std::size_t>(vertexCount) > MaxBatchVertices) {
        Flush();
        _batchTexture = texture;
        _batchBlend = blend;
    }
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const SDL_Vertex (&quad)[4], SDL_BlendMode blend) {
    if (AxisAligned(quad)) {
        // SDL's copies and fills are far faster than its triangles on the software renderer. The copy
        // joins the queue after the triangles batched before it, which go first.
        if (!_vertices.empty()) Flush();
        CopyQuad(texture, quad, blend);
        return;
    }
    static constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, quad, 4, QuadIndices, 6, blend);
}

void SceneRenderer::DrawScreenRect(SDL_Texture* texture, float left, float top, float right, float bottom,
                                   SDL_Color color, float u0, float v0, float u1, float v1,
                                   SDL_BlendMode blend) {
    // A rectangle of finite coordinates is axis-aligned by construction: it goes straight to the copies,
    // as DrawQuad would send it after testing its corners.
    if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom) &&
        std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1)) {
        if (!_vertices.empty()) Flush();
        CopyRect(texture, {left, right, bottom, top}, color, {u0, u1, v1, v0}, blend);
        return;
    }
    const SDL_Vertex quad[4] = {Vertex({left, bottom}, color, u0, v1), Vertex({right, bottom}, color, u1, v1),
                                Vertex({right, top}, color, u1, v0), Vertex({left, top}, color, u0, v0)};
    DrawQuad(texture, quad, blend);
}

bool SceneRenderer::AxisAligned(const SDL_Vertex (&q)[4]) {
    constexpr float Tolerance = 0.01f;  // pixels (and texture fractions): rounding of the transforms
    auto same = [](float a, float b) { return std::fabs(a - b) <= Tolerance; };
    return same(q[0].position.y, q[1].position.y) && same(q[2].position.y, q[3].position.y) &&
           same(q[0].position.x, q[3].position.x) && same(q[1].position.x, q[2].position.x) &&
           same(q[0].tex_coord.x, q[3].tex_coord.x) && same(q[1].tex_coord.x, q[2].tex_coord.x) &&
           same(q[0].tex_coord.y, q[1].tex_coord.y) && same(q[2].tex_coord.y, q[3].tex_coord.y);
}

void SceneRenderer::CopyQuad(SDL_Texture* texture, const SDL_Vertex (&q)[4], SDL_BlendMode blend) {
    // One colour for the whole quad: the mean of its corners (lighting varies little across a sprite);
    // usually they are one colour, which is its own mean.
    SDL_Color color = q[0].color;
    const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!same(color, q[1].color) || !same(color, q[2].color) || !same(color, q[3].color)) {
        int sum[4] = {0, 0, 0, 0};
        for (const SDL_Vertex& vertex : q) {
            sum[0] += vertex.color.r;
            sum[1] += vertex.color.g;
            sum[2] += vertex.color.b;
            sum[3] += vertex.color.a;
        }
        color = {static_cast<Uint8>((sum[0] + 2) / 4), static_cast<Uint8>((sum[1] + 2) / 4),
                 static_cast<Uint8>((sum[2] + 2) / 4), static_cast<Uint8>((sum[3] + 2) / 4)};
    }
    CopyRect(texture, {q[0].position.x, q[1].position.x, q[0].position.y, q[3].position.y}, color,
             {q[0].tex_coord.x, q[1].tex_coord.x, q[0].tex_coord.y, q[3].tex_coord.y}, blend);
}

void SceneRenderer::CopyRect(SDL_Texture* texture, Edges screen, SDL_Color color, Edges uv, SDL_BlendMode blend) {
    if (color.a == 0) return;
    float left = screen.left, right = screen.right;
    float bottom = screen.bottom, top = screen.top;  // screen y grows downwards
    int flip = SDL_FLIP_NONE;
    float uLeft = uv.left, uRight = uv.right;
    float vBottom = uv.bottom, vTop = uv.top;
    if (left > right) {
        std::swap(left, right);
        std::swap(uLeft, uRight);
    }
    if (top > bottom) {
        std::swap(top, bottom);
        std::swap(vTop, vBottom);
    }
    const SDL_FRect target{left, top, right - left, bottom - top};
    if (target.w <= 0.0f || target.h <= 0.0f) return;
    if (texture == nullptr) {
        _queue.Fill(target, color, blend);
        ++_stats.copies;
        return;
    }
    if (uLeft > uRight) {
        std::swap(uLeft, uRight);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip |= SDL_FLIP_VERTICAL;
    }
    // The renderer's own discs (rounded corners, particles) and the picture just looked up (the usual
    // case) are answered without asking SDL.
    const TextureCache::Facts facts = texture == _disc || texture == _softDisc
                                          ? TextureCache::Facts{texture, DiscSize, DiscSize, false}
                                          : _textures.FactsOf(texture);
    const float width = static_cast<float>(facts.width);
    const float height = static_cast<float>(facts.height);
    const SDL_Rect source{static_cast<int>(RoundToNearest(uLeft * width)),
                          static_cast<int>(RoundToNearest(vTop * height)),
                          static_cast<int>(RoundToNearest((uRight - uLeft) * width)),
                          static_cast<int>(RoundToNearest((vBottom - vTop) * height))};
    if (source.w <= 0 || source.h <= 0) return;
    // An opaque picture drawn opaque needs no blending, which SDL's software blits do several times faster.
    const bool opaque = facts.opaque;
    if (blend == SDL_BLENDMODE_BLEND && color.a == 255 && opaque) blend = SDL_BLENDMODE_NONE;
    _queue.Copy({texture, source, color, blend, static_cast<SDL_RendererFlip>(flip), opaque}, target);
    ++_stats.copies;
}

void SceneRenderer::UseTarget(SDL_Texture* target, const SDL_Rect* clip) {
    Flush();  // what was queued lands on the target it was drawn for
    SDL_SetRenderTarget(_renderer, target);
    SDL_RenderSetClipRect(_renderer, clip);
    if (DrawRecording::Recording())
        DrawRecording::Add({DrawCall::Op::Target, target, clip != nullptr ? *clip : SDL_Rect{}, {}, {},
                            SDL_BLENDMODE_NONE, SDL_FLIP_NONE, {}, {}, "target"});
}

void SceneRenderer::RasterClear() {
    _queue.Submit();  // what was queued goes under the clear, as it was drawn before it
    {
        RasterClock::Scope raster;
        SDL_RenderClear(_renderer);
    }
    if (DrawRecording::Recording()) {
        SDL_Color color{};
        SDL_GetRenderDrawColor(_renderer, &color.r, &color.g, &color.b, &color.a);
        DrawRecording::Add({DrawCall::Op::Clear, nullptr, {}, {}, color, SDL_BLENDMODE_NONE, SDL_FLIP_NONE, {}, {}});
    }
}

void SceneRenderer::Flush() {
    _queue.Submit();  // queued before any of the batch's triangles
    if (_vertices.empty()) return;
    if (_batchTexture != nullptr) {
        SDL_SetTextureBlendMode(_batchTexture, _batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, _batchBlend);
    }
    {
        RasterClock::Scope raster;
        SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
    }
    if (DrawRecording::Recording())
        DrawRecording::Add({DrawCall::Op::Geometry, _batchTexture, {}, {}, {}, _batchBlend, SDL_FLIP_NONE, _vertices,
                            _indices});
    if (_batchTexture != nullptr && _batchBlend != SDL_BLENDMODE_BLEND)
        SDL_SetTextureBlendMode(_batchTexture, SDL_BLENDMODE_BLEND);
    ++_stats.geometryBatches;
    _vertices.clear();
    _indices.clear();
}

// ---- frame ----

void SceneRenderer::Render(const Viewport& viewport) {
    _stats = Stats{};
    MakeDiscs();
    if (ResidentTextures::Generation() != _residentGeneration) {
        _residentGeneration = ResidentTextures::Generation();
        _textures.KeepResident(ResidentTextures::All());
    }
    const Scene& scene = Engine::ActiveScene();
    _defaultShader = ShaderRegistry::FindSpriteShader(ShaderRegistry::DefaultSprite);
    using Routine = void (*)(const SpriteDraw&);
    const Routine* routine = _defaultShader != nullptr ? _defaultShader->target<Routine>() : nullptr;
    _defaultIsBuiltIn = routine != nullptr && *routine == &DrawDefaultSprite;
    const Rect content = viewport.Content();
    const SDL_FRect area{content.x, content.y, content.width, content.height};
    const SDL_Rect clip{static_cast<int>(content.x), static_cast<int>(content.y),
                        static_cast<int>(content.width), static_cast<int>(content.height)};

    UseTarget(nullptr, nullptr);
    // The bars around the canvas are black. Without bars (a 9:16 output) the camera's background or the
    // undo pass paints every pixel, and on the software renderer a clear first would only put them down
    // twice. A GPU's back buffer is cleared every frame all the same, as SDL asks (its contents after a
    // present are undefined, and a clear is free there).
    const Vector2 output = viewport.DrawableSize();
    const bool bars = content.x != 0.0f || content.y != 0.0f || content.width != output.x ||
                      content.height != output.y || content.width != std::floor(content.width) ||
                      content.height != std::floor(content.height);
    if (bars || !_software) {
        DrawRecording::Drawing("frame clear");
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        RasterClear();
    }

    _snapshot.Take(scene);
    const auto& front = _snapshot.Graphics(false);
    const bool overlayDrawn = std::any_of(front.begin(), front.end(), [](const SceneSnapshot::UIItem& item) {
        return item.kind == SceneSnapshot::Kind::Overlay;
    });
    CollectWorld(overlayDrawn);
    CollectLights();
    const Camera* camera = _snapshot.MainCamera();  // Camera::Main(), without another search of the scene
    const float aspect = content.width / std::max(content.height, 1.0f);
    _view = camera != nullptr ? camera->ViewRect(aspect) : Rect{-5.0f * aspect, -5.0f, 10.0f * aspect, 10.0f};
    const SDL_Color background = ToSdlColor(camera != nullptr ? camera->BackgroundColor() : Color::Black());

    // Without passes the background, the world and the UI all land on the screen inside the canvas
    // area: they are queued together and sent in one flush at the end (a rotated sprite's triangles
    // flush what was queued before them), so preparing them runs in one stretch, not between blits that
    // push the scene out of the caches (the background alone writes every pixel).
    if (RunPasses(viewport, area, background)) {
        UseTarget(nullptr, &clip);  // the UI over what the last pass drew
    } else {
        UseTarget(nullptr, &clip);
        DrawRecording::Drawing("camera background");
        _queue.Fill(area, SDL_Color{background.r, background.g, background.b, 255}, SDL_BLENDMODE_NONE);
        DrawUI(viewport, true);
        DrawWorld(area);
    }
    DrawUI(viewport, false);
    Flush();
    UseTarget(nullptr, nullptr);
    _copies.EndFrame();
    _textures.EndFrame();
    _texts.EndFrame();
}

bool SceneRenderer::RunPasses(const Viewport& viewport, const SDL_FRect& content, SDL_Color background) {
    std::vector<std::pair<const PostProcessPass*, const PassShader*>> passes;
    for (const PostProcessPass* pass : PostProcessing::Passes()) {
        if (!pass->enabled || !pass->material) continue;
        const PassShader* shader = ShaderRegistry::FindPassShader(pass->material->ShaderName());
        if (shader == nullptr) {
            LogOnce("pass:" + pass->material->ShaderName(),
                    "RENDER: pass '" + pass->name + "' uses unknown shader '" + pass->material->ShaderName() +
                        "' -> skipped");
            continue;
        }
        passes.emplace_back(pass, shader);
    }
    if (passes.empty()) return false;
    const int width = static_cast<int>(content.w);
    const int height = static_cast<int>(content.h);
    SDL_Texture* source = Target(_sceneTarget, width, height);
    if (source == nullptr) return false;

    // The world into the target, with the camera background.
    UseTarget(source, nullptr);
    DrawRecording::Drawing("camera background");
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
    RasterClear();
    DrawUI(viewport, true, -content.x, -content.y);
    Flush();
    DrawWorld(SDL_FRect{0, 0, content.w, content.h});
    Flush();

    const SDL_Rect clip{static_cast<int>(content.x), static_cast<int>(content.y), width, height};
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const bool last = i + 1 == passes.size();
        SDL_Texture* destination = last ? nullptr : Target(_passTarget, width, height);
        if (!last && destination == nullptr) continue;
        UseTarget(destination, last ? &clip : nullptr);
        DrawRecording::Drawing("pass");
        if (!last) {
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            RasterClear();
        }
        const SDL_FRect rect = last ? content : SDL_FRect{0, 0, content.w, content.h};
        (*passes[i].second)(
            PassDraw{*this, _renderer, source, rect, *passes[i].first->material, Time::TimeSinceStart()});
        Flush();
        ++_stats.passes;
        if (!last) {
            std::swap(_sceneTarget, _passTarget);
            source = _sceneTarget;
        }
    }
    return true;
}

// ---- world ----

void SceneRenderer::CollectWorld(bool overlayDrawn) {
    _world.clear();
    _overlay.clear();
    for (const SceneSnapshot::WorldItem& item : _snapshot.World())
        (overlayDrawn && item.overUI ? _overlay : _world).push_back(&item);
    SortByOrder(_world);
    SortByOrder(_overlay);
}

void SceneRenderer::SortByOrder(std::vector<const SceneSnapshot::WorldItem*>& items) {
    // Scene order mostly follows the sorting orders already (a game frame's list has two or three runs),
    // so an insertion sort finishes in a few moves and needs no buffer, where std::stable_sort allocates
    // one every frame. Both are stable, so they give the same order; past a few moves per item the
    // list is not nearly sorted and std::stable_sort takes over (the part already sorted kept the
    // items of one order in scene order, so its result is the same).
    const auto byOrder = [](const SceneSnapshot::WorldItem* a, const SceneSnapshot::WorldItem* b) {
        return a->order < b->order;
    };
    std::size_t budget = 4 * items.size();
    for (std::size_t i = 1; i < items.size(); ++i) {
        const SceneSnapshot::WorldItem* item = items[i];
        std::size_t at = i;
        for (; at > 0 && byOrder(item, items[at - 1]) && budget > 0; --at, --budget) items[at] = items[at - 1];
        items[at] = item;
        if (budget == 0) {
            std::stable_sort(items.begin(), items.end(), byOrder);
            return;
        }
    }
}

void SceneRenderer::CollectLights() {
    _pointLights.clear();
    Color global{0, 0, 0, 1};
    bool anyGlobal = false;
    for (const Light2D* light : _snapshot.Lights()) {
        const Color color = light->Color() * light->Intensity();
        if (light->LightType() == Light2DType::Global) {
            anyGlobal = true;
            global = Color{global.r + color.r, global.g + color.g, global.b + color.b, 1};
        } else if (light->OuterRadius() > 0.0f && light->Intensity() > 0.0f) {
            _pointLights.push_back({light->GetTransform().Position(), color,
                                    std::max(light->InnerRadius(), 0.0f), light->OuterRadius(),
                                    light->GetTransform().LossyScale()});
        }
    }
    _globalLight = anyGlobal ? global : Color::White();
    _lit = anyGlobal;
    _overbright = anyGlobal && (global.r > 1.0f || global.g > 1.0f || global.b > 1.0f);
}

SDL_Color SceneRenderer::Lit(Color color, Vector3) const {
    if (!_lit) return ToSdlColor(color);
    return ToSdlColor(
        {color.r * _globalLight.r, color.g * _globalLight.g, color.b * _globalLight.b, color.a});
}

void SceneRenderer::DrawPointLights() {
    if (_pointLights.empty() || _softDisc == nullptr) return;
    DrawRecording::Drawing("point light");
    const float pixelsPerUnit = _area.h / _view.height;
    for (const PointLight& light : _pointLights) {
        const SDL_FPoint centre = ToPixel(light.position);
        // The light node's scale stretches the glow (a tall node lights a whole column).
        const float rx = light.outer * std::fabs(light.scale.x) * pixelsPerUnit;
        const float ry = light.outer * std::fabs(light.scale.y) * pixelsPerUnit;
        const SDL_Color color = ToSdlColor({light.color.r, light.color.g, light.color.b, 1.0f});
        DrawScreenRect(_softDisc, centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry, color, 0, 0, 1,
                       1, SDL_BLENDMODE_ADD);
    }
}

SDL_FPoint SceneRenderer::ToPixel(Vector3 world) const {
    return {_area.x + (world.x - _view.x) / _view.width * _area.w,
            _area.y + (_view.YMax() - world.y) / _view.height * _area.h};
}

void SceneRenderer::PrefetchSprites(const std::vector<const SceneSnapshot::WorldItem*>& items,
                                    std::size_t at) {
    // A sprite's draw reads its renderer, then the sprite and material the renderer points to, then the
    // sprite's texture and that texture's cache slot: each is asked for a few items ahead, once the
    // pointer leading to it has arrived (asked for two items earlier).
    const std::size_t count = items.size();
    const auto sprite = [&](std::size_t ahead) -> const SpriteRenderer* {
        const std::size_t index = at + ahead;
        if (index >= count || items[index]->kind != SceneSnapshot::Kind::Sprite) return nullptr;
        return static_cast<const SpriteRenderer*>(items[index]->component);
    };
    if (const SpriteRenderer* renderer = sprite(6)) Prefetch<3>(renderer);
    if (const SpriteRenderer* renderer = sprite(4)) {
        if (const Sprite* picture = renderer->Sprite().get()) Prefetch<2>(picture);
        if (const Material* material = renderer->SharedMaterial().get()) Prefetch(material);
    }
    if (const SpriteRenderer* renderer = sprite(2)) {
        if (const Sprite* picture = renderer->Sprite().get(); picture != nullptr && picture->GetTexture())
            Prefetch<2>(picture->GetTexture().get());
    }
    if (const SpriteRenderer* renderer = sprite(1)) {
        if (const Sprite* picture = renderer->Sprite().get(); picture != nullptr && picture->GetTexture())
            _textures.PrefetchSlot(*picture->GetTexture());
    }
}

void SceneRenderer::DrawItems(const std::vector<const SceneSnapshot::WorldItem*>& items) {
    for (std::size_t at = 0; at < items.size(); ++at) {
        PrefetchSprites(items, at);
        const SceneSnapshot::WorldItem* item = items[at];
        switch (item->kind) {
            case SceneSnapshot::Kind::Sprite:
                DrawSprite(*static_cast<const SpriteRenderer*>(item->component), item->toWorld);
                break;
            case SceneSnapshot::Kind::Line:
                DrawLine(*static_cast<const LineRenderer*>(item->component), item->toWorld);
                break;
            default:
                DrawParticles(*static_cast<const ParticleSystem*>(item->component));
                break;
        }
    }
}

void SceneRenderer::DrawWorld(const SDL_FRect& area) {
    _area = area;
    DrawItems(_world);
    DrawPointLights();
}

void SceneRenderer::DrawOverlay(const Viewport& viewport) {
    Flush();
    const Rect content = viewport.Content();
    _area = SDL_FRect{content.x, content.y, content.width, content.height};
    DrawItems(_overlay);
    Flush();
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer, const Matrix4x4& toWorld) {
    const Sprite* sprite = renderer.Sprite().get();
    if (sprite == nullptr || !sprite->GetTexture()) return;
    SDL_Texture* texture = _textures.Get(*sprite->GetTexture());
    if (texture == nullptr) return;
    DrawRecording::Drawing("sprite");
    const Material* material = renderer.SharedMaterial().get();
    const MaterialMemo::Facts* facts = material != nullptr ? &_materials.Of(*material) : nullptr;
    const Color tint = renderer.Color() * (facts != nullptr ? facts->color : Color::White());
    if (tint.a <= 0.0f) return;

    const Rect bounds = renderer.LocalBounds();
    const Rect uvRect = sprite->TextureRect();
    const float width = static_cast<float>(sprite->GetTexture()->Width());
    const float height = static_cast<float>(sprite->GetTexture()->Height());
    float u0 = uvRect.x / width, u1 = uvRect.XMax() / width;
    float vTop = uvRect.y / height, vBottom = uvRect.YMax() / height;
    if (renderer.FlipX()) std::swap(u0, u1);
    if (renderer.FlipY()) std::swap(vTop, vBottom);
    const SpriteShader* shader = facts != nullptr ? facts->shader : _defaultShader;
    if (shader == _defaultShader && _defaultIsBuiltIn && !_overbright &&
        CopyUpright(texture, toWorld, bounds, Lit(tint, Vector3{}), {u0, u1, vBottom, vTop})) {
        ++_stats.sprites;
        return;
    }
    const Vector3 corners[4] = {toWorld.MultiplyPoint({bounds.XMin(), bounds.YMin(), 0}),
                                toWorld.MultiplyPoint({bounds.XMax(), bounds.YMin(), 0}),
                                toWorld.MultiplyPoint({bounds.XMax(), bounds.YMax(), 0}),
                                toWorld.MultiplyPoint({bounds.XMin(), bounds.YMax(), 0})};
    const SDL_Color lit = Lit(tint, corners[0]);  // global lights only: the same at every corner
    const SDL_Vertex quad[4] = {Vertex(ToPixel(corners[0]), lit, u0, vBottom),
                                Vertex(ToPixel(corners[1]), lit, u1, vBottom),
                                Vertex(ToPixel(corners[2]), lit, u1, vTop), Vertex(ToPixel(corners[3]), lit, u0, vTop)};
    if (shader == nullptr && facts != nullptr) {
        const std::string& name = material->ShaderName();
        LogOnce("sprite:" + name,
                "RENDER: unknown shader '" + name + "' -> drawn with " + ShaderRegistry::DefaultSprite);
        shader = _defaultShader;
    }
    if (shader == nullptr) return;  // no default routine registered: nothing can draw it
    if (shader == _defaultShader && _defaultIsBuiltIn) {
        DrawQuad(texture, quad, SDL_BLENDMODE_BLEND);  // what the built-in routine does
    } else {
        (*shader)(SpriteDraw{*this, texture, {quad[0], quad[1], quad[2], quad[3]}, material, renderer});
    }
    // A global light above 1 brightens: colour modulation stops at the picture's own colour, so the part
    // above it is added by a second, additive copy (the last seconds' light pulse).
    if (_overbright && (facts == nullptr || !facts->additive)) {
        // What the modulated copy could not reach: tint × light above 1, per channel.
        const auto excess = [](float tinted) { return std::max(tinted - 1.0f, 0.0f); };
        const Color extra{excess(tint.r * _globalLight.r), excess(tint.g * _globalLight.g),
                          excess(tint.b * _globalLight.b), tint.a};
        DrawRecording::Drawing("sprite: light above 1");
        SDL_Vertex glow[4];
        for (int i = 0; i < 4; ++i) glow[i] = {quad[i].position, ToSdlColor(extra), quad[i].tex_coord};
        DrawQuad(texture, glow, SDL_BLENDMODE_ADD);
    }
    ++_stats.sprites;
}

bool SceneRenderer::CopyUpright(SDL_Texture* texture, const Matrix4x4& toWorld, const Rect& bounds, SDL_Color color,
                                Edges uv) {
    // Without rotation or shear the quad's corners pair up: the bottom left gives the left and bottom
    // sides, the bottom right the right side and the top left the top, exactly as DrawQuad would read them
    // from the four corners (the other coordinates of each pair come out the same numbers). A side that is
    // not finite goes the long way, whose corner test sends it to the triangles.
    if (toWorld.At(0, 1) != 0.0f || toWorld.At(1, 0) != 0.0f) return false;
    const SDL_FPoint bottomLeft = ToPixel(toWorld.MultiplyPoint({bounds.XMin(), bounds.YMin(), 0}));
    const SDL_FPoint bottomRight = ToPixel(toWorld.MultiplyPoint({bounds.XMax(), bounds.YMin(), 0}));
    const SDL_FPoint topLeft = ToPixel(toWorld.MultiplyPoint({bounds.XMin(), bounds.YMax(), 0}));
    if (!std::isfinite(bottomLeft.x) || !std::isfinite(bottomLeft.y) || !std::isfinite(bottomRight.x) ||
        !std::isfinite(bottomRight.y) || !std::isfinite(topLeft.x) || !std::isfinite(topLeft.y) ||
        !std::isfinite(uv.left) || !std::isfinite(uv.right) || !std::isfinite(uv.bottom) || !std::isfinite(uv.top))
        return false;
    if (!_vertices.empty()) Flush();  // the triangles batched before it go first
    CopyRect(texture, {bottomLeft.x, bottomRight.x, bottomLeft.y, topLeft.y}, color, uv, SDL_BLENDMODE_BLEND);
    return true;
}

void SceneRenderer::DrawLine(const LineRenderer& line, const Matrix4x4& nodeToWorld) {
    const auto& points = line.Positions();
    const std::size_t count = points.size();
    if (count < 2) return;
    const Matrix4x4 toWorld = line.UseWorldSpace() ? Matrix4x4::Identity() : nodeToWorld;
    std::vector<Vector3>& world = _lineWorld;
    world.resize(count);
    for (std::size_t i = 0; i < count; ++i) world[i] = toWorld.MultiplyPoint(points[i]);
    if (line.Loop()) world.push_back(world.front());
    const std::size_t n = world.size();
    const Material* material = line.SharedMaterial().get();
    const MaterialMemo::Facts* facts = material != nullptr ? &_materials.Of(*material) : nullptr;
    const Color materialColor = facts != nullptr ? facts->color : Color::White();

    std::vector<SDL_Vertex>& vertices = _lineVertices;
    vertices.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The join's direction: the average of the neighbouring segments' normals, lengthened to keep the
        // width (a miter), within MiterLimit.
        const Vector2 before = i > 0 ? (world[i] - world[i - 1]).XY().Normalized() : Vector2{};
        const Vector2 after = i + 1 < n ? (world[i + 1] - world[i]).XY().Normalized() : Vector2{};
        Vector2 direction = (before + after).Normalized();
        if (direction.SqrMagnitude() == 0.0f) direction = after.SqrMagnitude() > 0.0f ? after : before;
        const Vector2 normal{-direction.y, direction.x};
        const Vector2 segmentNormal =
            after.SqrMagnitude() > 0.0f ? Vector2{-after.y, after.x} : Vector2{-before.y, before.x};
        const float cosine = std::max(Vector2::Dot(normal, segmentNormal), 1.0f / MiterLimit);
        const float halfWidth = Lerp(line.StartWidth(), line.EndWidth(), t) * 0.5f / cosine;
        const Color color = Color::Lerp(line.StartColor(), line.EndColor(), t) * materialColor;
        const Vector3 left = world[i] + Vector3(normal * halfWidth);
        const Vector3 right = world[i] - Vector3(normal * halfWidth);
        vertices.push_back(Vertex(ToPixel(left), Lit(color, world[i]), 0, 0));
        vertices.push_back(Vertex(ToPixel(right), Lit(color, world[i]), 0, 0));
    }
    DrawRecording::Drawing("line");
    std::vector<int>& indices = _lineIndices;
    indices.clear();
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int a = i * 2;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    DrawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                  static_cast<int>(indices.size()),
                  facts != nullptr && facts->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    ++_stats.lines;
}

void SceneRenderer::DrawParticles(const ParticleSystem& system) {
    const auto particles = system.Particles();
    if (particles.empty()) return;
    const Material* material = system.SharedMaterial().get();
    const MaterialMemo::Facts* facts = material != nullptr ? &_materials.Of(*material) : nullptr;
    SDL_Texture* texture = _softDisc;
    if (facts != nullptr && facts->mainTexture != nullptr) texture = _textures.Get(*facts->mainTexture);
    const Color materialColor = facts != nullptr ? facts->color : Color::White();
    const SDL_BlendMode blend = facts != nullptr && facts->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const Matrix4x4 toWorld = system.SimulationToWorld();
    DrawRecording::Drawing("particles");
    const float pixelsPerUnit = _area.h / _view.height;
    for (const Particle& particle : particles) {
        const Vector3 world = toWorld.MultiplyPoint(particle.position);
        const SDL_FPoint centre = ToPixel(world);
        const float half = particle.size * 0.5f * pixelsPerUnit;
        const SDL_Color color = Lit(particle.color * materialColor, world);
        if (color.a == 0 || half <= 0.0f) continue;
        DrawScreenRect(texture, centre.x - half, centre.y - half, centre.x + half, centre.y + half, color, 0,
                       0, 1, 1, blend);
    }
    ++_stats.particles;
}

// ---- UI ----

void SceneRenderer::PrefetchImages(const std::vector<SceneSnapshot::UIItem>& items, std::size_t at) {
    // As PrefetchSprites: a graphic, then an image's sprite, then its texture and cache slot.
    const std::size_t count = items.size();
    if (at + 4 < count) Prefetch<3>(items[at + 4].graphic);
    const auto image = [&](std::size_t ahead) -> const UIImage* {
        const std::size_t index = at + ahead;
        if (index >= count || items[index].kind != SceneSnapshot::Kind::Image) return nullptr;
        return static_cast<const UIImage*>(items[index].graphic);
    };
    const auto texture = [](const UIImage* shown) -> const Texture* {
        return shown != nullptr && shown->Sprite() != nullptr ? shown->Sprite()->GetTexture().get() : nullptr;
    };
    if (const UIImage* shown = image(3); shown != nullptr && shown->Sprite() != nullptr)
        Prefetch<2>(shown->Sprite().get());
    if (const Texture* picture = texture(image(2))) Prefetch<2>(picture);
    if (const Texture* picture = texture(image(1))) _textures.PrefetchSlot(*picture);
}

void SceneRenderer::DrawUI(const Viewport& viewport, bool behindWorld, float dx, float dy) {
    const float scale = viewport.Scale().y;
    const std::vector<SceneSnapshot::UIItem>& items = _snapshot.Graphics(behindWorld);
    for (std::size_t at = 0; at < items.size(); ++at) {
        PrefetchImages(items, at);
        const SceneSnapshot::UIItem& item = items[at];
        if (item.kind == SceneSnapshot::Kind::Overlay) {
            DrawOverlay(viewport);
            continue;
        }
        if (item.kind == SceneSnapshot::Kind::Graphic) continue;  // draws nothing (a touch area)
        const Color color = item.color;
        if (color.a <= 0.0f) continue;
        const Rect rect = viewport.CanvasToScreen(item.canvasRect);
        const SDL_FRect screen{rect.x + dx, rect.y + dy, rect.width, rect.height};
        if (item.kind == SceneSnapshot::Kind::Image) {
            DrawImage(static_cast<const UIImage&>(*item.graphic), screen, color, scale);
        } else {
            DrawRecording::Drawing("text");
            DrawText(static_cast<const Text&>(*item.graphic), screen, scale, ToSdlColor(color));
        }
        ++_stats.uiGraphics;
    }
}

void SceneRenderer::DrawText(const Text& text, const SDL_FRect& rect, float scale, SDL_Color color) {
    if (color.a == 0) return;
    const TextRenderer::Placement placed = _texts.Place(text, rect, scale);
    if (placed.texture == nullptr) return;
    if (!_vertices.empty()) Flush();  // the triangles batched before the text go first
    const SDL_FRect target{static_cast<float>(placed.target.x), static_cast<float>(placed.target.y),
                           static_cast<float>(placed.target.w), static_cast<float>(placed.target.h)};
    // A coloured text drawn again is a plain copy of its baked colour.
    _queue.Copy({placed.texture, placed.source, color, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE, false}, target);
}

void SceneRenderer::DrawImage(const UIImage& image, const SDL_FRect& rect, Color color, float scale) {
    const SDL_Color tint = ToSdlColor(color);
    const Sprite* sprite = image.Sprite().get();
    if (sprite == nullptr || !sprite->GetTexture()) {
        DrawRecording::Drawing("ui rectangle");
        DrawRoundedRect(rect, image.CornerRadius() * scale, tint);
        return;
    }
    SDL_Texture* texture = _textures.Get(*sprite->GetTexture());
    if (texture == nullptr) return;
    DrawRecording::Drawing("ui image");
    SDL_FRect target = rect;
    const Rect uvRect = sprite->TextureRect();
    if (image.PreserveAspect() && uvRect.width > 0 && uvRect.height > 0) {
        const float fit = std::min(rect.w / uvRect.width, rect.h / uvRect.height);
        target.w = uvRect.width * fit;
        target.h = uvRect.height * fit;
        target.x = rect.x + (rect.w - target.w) * 0.5f;
        target.y = rect.y + (rect.h - target.h) * 0.5f;
    }
    const float width = static_cast<float>(sprite->GetTexture()->Width());
    const float height = static_cast<float>(sprite->GetTexture()->Height());
    const float u0 = uvRect.x / width, u1 = uvRect.XMax() / width;
    const float v0 = uvRect.y / height, v1 = uvRect.YMax() / height;
    DrawScreenRect(texture, target.x, target.y, target.x + target.w, target.y + target.h, tint, u0, v0, u1,
                   v1, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a == 0) return;
    // Whole pixels, so the nine pieces meet without gaps or double-blended seams.
    const float x0 = std::round(rect.x), y0 = std::round(rect.y);
    const float x3 = std::round(rect.x + rect.w), y3 = std::round(rect.y + rect.h);
    const float r = std::round(std::clamp(radius, 0.0f, std::min(x3 - x0, y3 - y0) * 0.5f));
    auto piece = [&](float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                     bool textured) {
        if (right <= left || bottom <= top) return;
        DrawScreenRect(textured ? _disc : nullptr, left, top, right, bottom, color, u0, v0, u1, v1,
                       SDL_BLENDMODE_BLEND);
    };
    if (r < 1.0f || _disc == nullptr) {
        piece(x0, y0, x3, y3, 0, 0, 0, 0, false);
        return;
    }
    const float x1 = x0 + r, x2 = x3 - r, y1 = y0 + r, y2 = y3 - r;
    piece(x0, y0, x1, y1, 0.0f, 0.0f, 0.5f, 0.5f, true);  // the corners: quarters of the disc
    piece(x2, y0, x3, y1, 0.5f, 0.0f, 1.0f, 0.5f, true);
    piece(x0, y2, x1, y3, 0.0f, 0.5f, 0.5f, 1.0f, true);
    piece(x2, y2, x3, y3, 0.5f, 0.5f, 1.0f, 1.0f, true);
    piece(x1, y0, x2, y1, 0, 0, 0, 0, false);  // top band between the corners
    piece(x0, y1, x3, y2, 0, 0, 0, 0, false);  // the middle, full width
    piece(x1, y2, x2, y3, 0, 0, 0, 0, false);  // bottom band
}

}  // namespace Platform::Sdl
