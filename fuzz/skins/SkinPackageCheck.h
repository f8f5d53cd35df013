// The property the skin package fuzz target checks, shared with the test that replays kept inputs: any
// package either is refused with an AssetPackageError or loads whole (colours, material, every picture
// as a sprite whose margins lie inside it), and unloads to nothing.
//
// An input is one of two forms, so that the fuzzer reaches the JSON and PNG readers as well as the zip
// reader (libzip checks every entry's CRC, so mutated bytes inside a zip stop at the CRC):
//   - bytes starting with "PK": the package file itself;
//   - anything else: parts split at kSeparator, written into a fresh zip as _colors.json,
//     BackgroundMat.json, then sprite_1.png, sprite_2.png, … (a missing part is a missing entry).
// The package goes through the game's reader, SkinAssetsBundle::LoadFile, from a scratch file.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/AssetPackage.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"
#include "skins/SkinAssetsBundle.h"

namespace SkinPackageCheck {

enum class Outcome { Refused, Loaded, Broken };

constexpr std::string_view kSeparator = "\n=====\n";
constexpr float kPixelsPerUnit = 100.0f;  // texture pixels per world unit, the game's

// Entry name and bytes of each part of the second input form.
inline std::vector<std::pair<std::string, std::string_view>> Parts(std::string_view input) {
    std::vector<std::pair<std::string, std::string_view>> parts;
    for (std::size_t index = 0;; ++index) {
        const std::size_t end = input.find(kSeparator);
        const std::string name = index == 0   ? "_colors.json"
                                 : index == 1 ? "BackgroundMat.json"
                                              : "sprite_" + std::to_string(index - 1) + ".png";
        if (!input.empty() || end != std::string_view::npos) parts.emplace_back(name, input.substr(0, end));
        if (end == std::string_view::npos) return parts;
        input.remove_prefix(end + kSeparator.size());
    }
}

// A file of this process in the shared-memory folder (no disk writes per input), removed at exit.
inline const std::filesystem::path& ScratchFile() {
    struct Scratch {
        std::filesystem::path path;
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const Scratch scratch{[] {
        const std::filesystem::path shm = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        return folder / ("stackrise-fuzz-skin-" + std::to_string(getpid()) + ".zip");
    }()};
    return scratch.path;
}

// Writes the input as the package file; false when the scratch file cannot be written.
inline bool WritePackage(std::string_view input, const std::filesystem::path& file) {
    if (input.starts_with("PK")) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
        return static_cast<bool>(out);
    }
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    for (const auto& [name, bytes] : Parts(input)) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// Everything a loaded bundle holds is whole and consistent.
inline bool Whole(const Stackrise::SkinAssetsBundle& bundle, const std::filesystem::path& file) {
    const auto colors = bundle.GetSkinColors();
    if (!colors || !bundle.GetBackgroundMaterial()) return false;
    for (const float time : {0.0f, 0.5f, 1.0f}) {
        const Platform::Color c = colors->mainGradient.Evaluate(time);
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) return false;
    }
    const auto entries = Platform::AssetPackage::Open(file).EntryNames();
    for (const std::string& entry : entries) {
        if (entry.size() <= 4 || !entry.ends_with(".png")) continue;
        const auto sprite = bundle.GetSprite(entry.substr(0, entry.size() - 4));
        if (!sprite || !sprite->GetTexture()) return false;
        const Platform::Image& image = sprite->GetTexture()->Pixels();
        const Platform::SpriteMargins m = sprite->Margins();
        if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) return false;
        const bool clear = m.left == image.width;  // a fully transparent picture counts its whole size
        if (clear ? (m.right != image.width || m.top != image.height || m.bottom != image.height)
                  : (m.left + m.right >= image.width || m.top + m.bottom >= image.height || m.left < 0 ||
                     m.right < 0 || m.top < 0 || m.bottom < 0))
            return false;
    }
    return true;
}

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& file = ScratchFile();
    if (!WritePackage(input, file)) return Outcome::Refused;  // libzip would not write these entries
    std::shared_ptr<Stackrise::SkinAssetsBundle> bundle;
    try {
        bundle = Stackrise::SkinAssetsBundle::LoadFile(file, kPixelsPerUnit);
        if (!Whole(*bundle, file)) return Outcome::Broken;
    } catch (const Platform::AssetPackageError&) {
        return Outcome::Refused;
    } catch (const std::exception&) {
        return Outcome::Broken;  // only AssetPackageError is promised to the skins controller
    }
    bundle->Unload();
    const bool empty = !bundle->IsLoaded() && !bundle->GetSkinColors() && bundle->SpriteCount() == 0;
    return empty ? Outcome::Loaded : Outcome::Broken;
}

}  // namespace SkinPackageCheck
