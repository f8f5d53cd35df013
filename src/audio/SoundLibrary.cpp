// Loading the game's clips; see SoundLibrary.h.
#include "audio/SoundLibrary.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Stackrise {
namespace {

// Names come from code, but a name is a file stem only, never a path.
bool IsPlainName(const std::string& name) {
    // The parameter is unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes. With dots and slashes refused, a name cannot lead
    // out of the folder.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

}  // namespace

std::filesystem::path SoundLibrary::DefaultFolder() {
    return Platform::Resources::Root() / kFolderName;
}

SoundLibrary::SoundLibrary(std::filesystem::path folder, Platform::AudioFormat format)
    : _folder(std::move(folder)), _format(format) {}

// Looks in the cache first and touches the disk only for a name not asked for before. The library
// keeps its own reference, so a loaded clip stays in memory after its users drop it.
SoundLibrary::AudioClipPtr SoundLibrary::Get(const std::string& name) {
    if (const auto found = _clips.find(name); found != _clips.end()) return found->second;
    AudioClipPtr clip;
    if (!IsPlainName(name)) {
        Platform::Log::Error("AUDIO: '" + name + "' is not a clip name -> no sound");
    } else {
        const auto path = _folder / (name + kExtension);
        try {
            clip = Platform::AudioClip::LoadWav(path, _format);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("AUDIO: ") + error.what() + " -> no sound");
        }
    }
    // Failures are stored as null too, so a later request returns at the lookup above without
    // another read or log line; a file added afterwards is not picked up by this library.
    _clips.emplace(name, clip);
    return clip;
}

std::size_t SoundLibrary::ResidentBytes() const {
    // Counts sample data only, at four bytes per float on the usual platforms: one second of 48
    // kHz mono is 192,000 bytes.
    std::size_t bytes = 0;
    for (const auto& [name, clip] : _clips)
        if (clip) bytes += clip->Samples().size() * sizeof(float);
    return bytes;
}

std::size_t SoundLibrary::LoadedCount() const {
    return static_cast<std::size_t>(std::count_if(_clips.begin(), _clips.end(),
                                                  [](const auto& entry) { return entry.second != nullptr; }));
}

}  // namespace Stackrise
