// Shared RGBA8 pictures; see Texture.h.
#include "platform/core/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace Platform {
namespace {

// Builds RGBA8 textures whose byte count is checked against their dimensions. The constructor and
// SetPixels both go through Check, Solid fills a buffer and hands it to Create, and each
// construction takes the next id from this atomic counter, so two threads cannot receive the same
// one.
std::atomic<std::uint64_t> nextTextureId{1};

void Check(const std::string& name, const Image& image) {
    // Negative sides count as 0 before the cast, which would otherwise wrap to a huge size; 2 x 3
    // pixels expect 24 bytes.
    const auto expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                          static_cast<std::size_t>(std::max(image.height, 0)) * 4u;
    if (image.width < 0 || image.height < 0 || image.pixels.size() != expected) {
        throw std::invalid_argument("Texture '" + name + "': " + std::to_string(image.pixels.size()) +
                                    " bytes do not hold " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " RGBA8 pixels");
    }
}

std::uint8_t ToByte(float channel) {
    // A channel of 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

Texture::Texture(std::string name, Image image)
    : _name(std::move(name)), _image(std::move(image)), _id(nextTextureId++) {
    Check(_name, _image);
}

std::shared_ptr<Texture> Texture::Create(std::string name, Image image) {
    return std::make_shared<Texture>(std::move(name), std::move(image));
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, Color color) {
    Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = rgba[i % 4];
    return Create(std::move(name), std::move(image));
}

void Texture::SetPixels(Image image) {
    // Checking first means a throw leaves the old pixels and revision in place.
    Check(_name, image);
    _image = std::move(image);
    ++_revision;
}

}  // namespace Platform
