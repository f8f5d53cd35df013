// Reading the authored rewards list: a JSON object whose "rewards" array holds {type, linesRequired}
// entries. Every entry is checked (known type, a whole line count from 0 to 2 147 483 647, no unknown
// member, so a misspelt member is caught rather than silently ignored); the first fault refuses the
// whole list, because a list with a hole would shift every later reward onto another one.
#include "game/RewardInfo.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Stackrise {
namespace {

RewardListReadResult Fail(const std::string& sourceName, const std::string& why) {
    return {{}, sourceName + ": " + why};
}

// The entry's reward, or an error text saying what is wrong with it.
std::string ReadEntry(const nlohmann::json& entry, RewardInfo& reward) {
    if (!entry.is_object()) return "is not an object";
    for (const auto& [key, value] : entry.items()) {
        if (key != "type" && key != "linesRequired") return "has an unknown member \"" + key + "\"";
    }
    const auto type = entry.find("type");
    if (type == entry.end()) return "has no \"type\"";
    if (*type == "Skin") {
        reward.type = RewardType::Skin;
    } else if (*type == "Replay") {
        reward.type = RewardType::Replay;
    } else {
        return "has type " + type->dump() + " (expected \"Skin\" or \"Replay\")";
    }
    const auto lines = entry.find("linesRequired");
    if (lines == entry.end()) return "has no \"linesRequired\"";
    if (!lines->is_number_integer()) return "has linesRequired " + lines->dump() + " (expected a whole number)";
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    const bool inRange = lines->is_number_unsigned()
                             ? lines->get<uint64_t>() <= static_cast<uint64_t>(kMax)
                             : lines->get<int64_t>() >= 0 && lines->get<int64_t>() <= kMax;
    if (!inRange) return "has linesRequired " + lines->dump() + " (expected 0 to 2147483647)";
    reward.linesRequired = static_cast<int32_t>(lines->get<int64_t>());
    return {};
}

}  // namespace

RewardListReadResult RewardInfo::ParseList(std::string_view text, const std::string& sourceName) {
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return Fail(sourceName, "is not valid JSON");
    if (!json.is_object()) return Fail(sourceName, "is not a JSON object");
    const auto list = json.find("rewards");
    if (list == json.end() || !list->is_array()) return Fail(sourceName, "has no \"rewards\" array");

    RewardListReadResult result;
    result.rewards.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        RewardInfo reward;
        if (auto why = ReadEntry((*list)[i], reward); !why.empty()) {
            return Fail(sourceName, "reward " + std::to_string(i) + " " + why);
        }
        result.rewards.push_back(reward);
    }
    return result;
}

RewardListReadResult RewardInfo::ReadListFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path.string(), "cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return ParseList(text.str(), path.string());
}

std::filesystem::path RewardInfo::DefaultListPath() { return Platform::Resources::Root() / kListFileName; }

std::vector<RewardInfo> RewardInfo::LoadList(const std::filesystem::path& path) {
    auto read = ReadListFile(path.empty() ? DefaultListPath() : path);
    if (!read.Ok()) {
        Platform::Log::Error("REWARDS: the rewards list " + read.error + " -> no rewards this run");
        return {};
    }
    return std::move(read.rewards);
}

}  // namespace Stackrise
