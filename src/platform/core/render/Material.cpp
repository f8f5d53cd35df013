// Shader names with parameters; see Material.h.
#include "platform/core/render/Material.h"

#include <atomic>

namespace Platform {
namespace {

// Keeps a shader's parameters in maps by name and counts the changes. The setters for the shader
// name and parameters raise _revision, even when the value stays the same, so a cache keyed on
// Id() and Revision() notices them; a new setter that affects drawing has to do so too. Store is
// their shared insert-or-replace step.
template <class Map, class Value>
void Store(Map& map, std::string_view name, Value value) {
    // The maps compare with std::less<>, so the lookup takes the string_view directly and a
    // std::string is built only for a new name.
    const auto found = map.find(name);
    if (found != map.end()) {
        found->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}

}  // namespace

std::uint64_t Material::InstanceId::Next() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the atomic add alone makes each number unique across threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(std::string shaderName, std::string name)
    : _shaderName(std::move(shaderName)), _name(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string shaderName, std::string name) {
    return std::make_shared<Material>(std::move(shaderName), std::move(name));
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor gives the copy a fresh id, while the revision carries over and the
    // textures stay shared with the original.
    auto copy = std::make_shared<Material>(*this);
    copy->_name = _name + " (Instance)";
    return copy;
}

void Material::SetShaderName(std::string shaderName) {
    _shaderName = std::move(shaderName);
    ++_revision;
}

void Material::SetFloat(std::string_view name, float value) {
    Store(_floats, name, value);
    ++_revision;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto found = _floats.find(name);
    return found != _floats.end() ? found->second : fallback;
}

void Material::SetColor(std::string_view name, Platform::Color value) {
    Store(_colors, name, value);
    ++_revision;
    // Setting the main colour by name counts the same as SetColor(value), which ends up here.
    if (name == MainColorName) s_mainColorEdits.fetch_add(1, std::memory_order_relaxed);
}

Color Material::GetColor(std::string_view name, Platform::Color fallback) const {
    const auto found = _colors.find(name);
    return found != _colors.end() ? found->second : fallback;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Platform::Texture> texture) {
    Store(_textures, name, std::move(texture));
    ++_revision;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const auto found = _textures.find(name);
    return found != _textures.end() ? found->second : nullptr;
}

}  // namespace Platform
