// Material: what a renderer draws with — the name of a shader (a draw routine the backend registers by
// name, e.g. "FX/ScreenUndoFX") and named float, colour and texture parameters for it. Materials are
// shared (std::shared_ptr) between renderers; Clone() makes the per-renderer instance that changing one
// renderer's look needs. The main colour is the colour parameter "_Color".
// Depends on Texture.h, Math.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/render/Texture.h"

namespace Platform {

// A shader name with its parameters.
class Material {
public:
    static constexpr std::string_view DefaultShader = "Sprites/Default";
    static constexpr std::string_view MainColorName = "_Color";

    explicit Material(std::string shaderName = std::string(DefaultShader), std::string name = {});
    [[nodiscard]] static std::shared_ptr<Material> Create(std::string shaderName = std::string(DefaultShader),
                                                          std::string name = {});
    // A copy with the same shader and parameters (the copy's name gets " (Instance)").
    [[nodiscard]] std::shared_ptr<Material> Clone() const;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& ShaderName() const { return _shaderName; }
    void SetShaderName(std::string shaderName);

    // Parameters; reading one that was never set yields the fallback.
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name, float fallback = 0.0f) const;
    [[nodiscard]] bool HasFloat(std::string_view name) const { return _floats.contains(name); }
    void SetColor(std::string_view name, Platform::Color value);
    [[nodiscard]] Platform::Color GetColor(std::string_view name,
                                           Platform::Color fallback = Platform::Color::White()) const;
    [[nodiscard]] bool HasColor(std::string_view name) const { return _colors.contains(name); }
    void SetTexture(std::string_view name, std::shared_ptr<Platform::Texture> texture);
    // nullptr when never set or set to none.
    [[nodiscard]] std::shared_ptr<Platform::Texture> GetTexture(std::string_view name) const;

    // The main colour ("_Color"), white by default.
    [[nodiscard]] Platform::Color Color() const { return GetColor(MainColorName); }
    void SetColor(Platform::Color value) { SetColor(MainColorName, value); }

    [[nodiscard]] const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }
    [[nodiscard]] const std::map<std::string, Platform::Color, std::less<>>& Colors() const {
        return _colors;
    }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>>& Textures()
        const {
        return _textures;
    }
    // Changes with every edit, so the backend can cache what it derives from the parameters.
    [[nodiscard]] std::uint32_t Revision() const { return _revision; }
    // Unique to this object for the life of the process (a copy or an assigned material gets a new one),
    // so Id() and Revision() together name one state of one material even after its memory is reused.
    [[nodiscard]] std::uint64_t Id() const { return _id.value; }
    // Counts, for the whole process, the edits of any material's main colour (and assignments of one
    // material to another): the colour UI graphics draw in depends on it, and one shared material tints
    // many graphics, so a walk that keeps their colours starts again when it moves.
    [[nodiscard]] static std::uint64_t MainColorEdits() { return s_mainColorEdits.load(std::memory_order_relaxed); }

private:
    std::string _shaderName;
    std::string _name;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Platform::Color, std::less<>> _colors;
    std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>> _textures;
    std::uint32_t _revision = 0;
    // A fresh number at construction, copy and assignment.
    struct InstanceId {
        InstanceId() : value(Next()) {}
        InstanceId(const InstanceId&) : value(Next()) {}
        InstanceId& operator=(const InstanceId&) {
            value = Next();
            s_mainColorEdits.fetch_add(1, std::memory_order_relaxed);  // the whole material was assigned, its main colour with it
            return *this;
        }
        static std::uint64_t Next();
        std::uint64_t value;
    };
    InstanceId _id;
    static inline std::atomic<std::uint64_t> s_mainColorEdits{0};  // skins are read on worker threads
};

}  // namespace Platform
