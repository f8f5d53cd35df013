// SoundLibrary: the game's clips by name, loaded from WAV files in one folder — by default the build's
// <resources>/sounds/, written by the sound generator — and kept once loaded. Clips are decoded to mono
// float at the mixer's rate (48 kHz): the mixer plays mono clips on both channels and needs no resampling,
// and the clips take half the memory of stereo. A clip that is missing or cannot be read is logged once
// and comes back null (the game plays on without it). Main thread only.
// Depends on platform/core (AudioClip, Resources, Log).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/audio/AudioClip.h"

namespace Stackrise {

class SoundLibrary {
public:
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;

    static constexpr const char* kFolderName = "sounds";  // under the resources folder
    static constexpr const char* kExtension = ".wav";
    static constexpr int kSampleRate = 48000;  // frames per second: the engine mixer's rate
    static constexpr int kChannels = 1;        // mono

    // <Resources root>/sounds.
    [[nodiscard]] static std::filesystem::path DefaultFolder();

    explicit SoundLibrary(std::filesystem::path folder = DefaultFolder(),
                          Platform::AudioFormat format = {kSampleRate, kChannels});

    // The clip <folder>/<name>.wav (its AudioClip name is <name>); null when it cannot be loaded or the
    // name is not a plain file stem (letters, digits, '_' and '-').
    [[nodiscard]] AudioClipPtr Get(const std::string& name);

    [[nodiscard]] const std::filesystem::path& Folder() const { return _folder; }
    [[nodiscard]] Platform::AudioFormat Format() const { return _format; }
    // Bytes of samples held by the loaded clips.
    [[nodiscard]] std::size_t ResidentBytes() const;
    [[nodiscard]] std::size_t LoadedCount() const;

private:
    std::filesystem::path _folder;
    Platform::AudioFormat _format;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;  // null entries: failed, already logged
};

}  // namespace Stackrise
