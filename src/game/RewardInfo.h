// RewardInfo: one entry of the rewards list (what it unlocks, how many lines earn it), and the reader of
// the authored list, content/rewards/rewards.json, which the build copies to <resources>/rewards.json:
//
//   {"rewards": [{"type": "Skin", "linesRequired": 0}, {"type": "Replay", "linesRequired": 12}, ...]}
//
// Entry 0 stands for the starting skin and is never earned. A list that cannot be read is refused as a
// whole with a message naming the file and the entry; the game then plays on with no rewards.
// Depends on nlohmann-json and platform/core (Resources, Log).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/RewardType.h"

namespace Stackrise {

struct RewardListReadResult;

// One reward: its kind and the lines to credit, from 0, to earn it.
struct RewardInfo {
    RewardType type = RewardType::Skin;
    int32_t linesRequired = 0;

    static constexpr const char* kListFileName = "rewards.json";  // under the resources folder

    // Parses a list text; sourceName names it in errors.
    [[nodiscard]] static RewardListReadResult ParseList(std::string_view text, const std::string& sourceName);
    // Reads and parses the file at path.
    [[nodiscard]] static RewardListReadResult ReadListFile(const std::filesystem::path& path);
    // <Resources root>/rewards.json.
    [[nodiscard]] static std::filesystem::path DefaultListPath();
    // The list at path (the default list when empty); on any error the error is logged and the list is
    // empty, so the game carries on without rewards.
    [[nodiscard]] static std::vector<RewardInfo> LoadList(const std::filesystem::path& path = {});

    friend bool operator==(const RewardInfo&, const RewardInfo&) = default;
};

// What reading a list gave: the entries, or none and the reason.
struct RewardListReadResult {
    std::vector<RewardInfo> rewards;
    std::string error;  // empty when the list was read
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

}  // namespace Stackrise
