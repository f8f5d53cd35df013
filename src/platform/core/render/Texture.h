// Texture: a picture the backend draws from — RGBA8 pixels (top row first, straight alpha), a name and
// a sampling filter. Textures are shared (std::shared_ptr) by the sprites and materials that use them;
// the backend keys its uploaded copies by Id() and re-uploads when Revision() changes.
// Depends on AssetPackage.h (Image), Math.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/AssetPackage.h"
#include "platform/core/Math.h"

namespace Platform {

enum class TextureFilter { Bilinear, Point };

// An RGBA8 picture shared by sprites and materials.
class Texture {
public:
    Texture(std::string name, Image image);
    // Throws std::invalid_argument when the pixel count does not match width × height × 4.
    [[nodiscard]] static std::shared_ptr<Texture> Create(std::string name, Image image);
    // A width × height texture of one colour (placeholders, tests).
    [[nodiscard]] static std::shared_ptr<Texture> Solid(std::string name, int width, int height, Color color);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int Width() const { return _image.width; }
    [[nodiscard]] int Height() const { return _image.height; }
    [[nodiscard]] const Image& Pixels() const { return _image; }
    // Replaces the pixels (same checks as Create) and bumps the revision.
    void SetPixels(Image image);
    [[nodiscard]] TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }

    // Unique per texture in the process.
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] std::uint32_t Revision() const { return _revision; }

private:
    std::string _name;
    Image _image;
    TextureFilter _filter = TextureFilter::Bilinear;
    std::uint64_t _id;
    std::uint32_t _revision = 0;
};

}  // namespace Platform
