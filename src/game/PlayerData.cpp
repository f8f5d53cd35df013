// PlayerData: setting and statistics operations, and the stored JSON form (written with ordered_json so
// the members keep field order; read by member name with plain nlohmann::json).
#include "game/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;
using Nuvik::EventsService::SoundDataModifiedEvent;

namespace {

// The largest float, and the first double above it that no longer rounds to it (half a unit in the last
// place, 2^103, further): the shortest text of the largest float (3.4028235e+38) lies between the two,
// so a stored maximum must read back as the maximum rather than as a wrong type.
constexpr float kFloatMax = std::numeric_limits<float>::max();
const double kFloatRoundsToMax = double(kFloatMax) + std::ldexp(1.0, 103);

// A float as the double with the same shortest decimal form, so 0.1f is stored as 0.1 rather than
// 0.10000000149011612; it reads back to the same float.
double StoredFloat(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// Drops the oldest games (the front) beyond the limit.
void KeepNewestScores(std::vector<int32_t>& scores) {
    if (scores.size() > StatsData::kMaxLastScores)
        scores.erase(scores.begin(), scores.end() - std::ptrdiff_t(StatsData::kMaxLastScores));
}

// Counter + 1, never wrapping around.
void Increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

// Reads members by name; a member of the wrong type keeps the target's value and is noted.
class MemberReader {
public:
    MemberReader(const nlohmann::json& object, std::string prefix, std::vector<std::string>& wrongType)
        : _object(object), _prefix(std::move(prefix)), _wrongType(wrongType) {}

    void Read(const char* member, std::string& target) {
        if (const auto* value = Find(member)) {
            if (value->is_string())
                target = value->get<std::string>();
            else
                Wrong(member);
        }
    }
    void Read(const char* member, std::optional<std::string>& target) {
        if (const auto* value = Find(member)) {
            if (value->is_string())
                target = value->get<std::string>();
            else if (value->is_null())
                target.reset();
            else
                Wrong(member);
        }
    }
    void Read(const char* member, bool& target) {
        if (const auto* value = Find(member)) {
            if (value->is_boolean())
                target = value->get<bool>();
            else
                Wrong(member);
        }
    }
    void Read(const char* member, int32_t& target) {
        if (const auto* value = Find(member)) {
            if (!ToInt32(*value, target)) Wrong(member);
        }
    }
    void Read(const char* member, float& target) {
        if (const auto* value = Find(member)) {
            const double number = value->is_number() ? value->get<double>() : NAN;
            if (std::isfinite(number) && std::fabs(number) < kFloatRoundsToMax)
                target = float(std::clamp(number, -double(kFloatMax), double(kFloatMax)));
            else
                Wrong(member);
        }
    }
    void Read(const char* member, std::vector<int32_t>& target) {
        const auto* value = Find(member);
        if (!value) return;
        if (!value->is_array()) return Wrong(member);
        target.clear();
        for (const auto& entry : *value) {
            int32_t number = 0;
            if (ToInt32(entry, number))
                target.push_back(number);
            else
                Wrong(member);
        }
    }
    // The nested object, or none (noted when present with another type).
    const nlohmann::json* Object(const char* member) {
        const auto* value = Find(member);
        if (value && !value->is_object()) {
            Wrong(member);
            return nullptr;
        }
        return value;
    }

    // Any JSON number form that holds a whole 32-bit value (7, 7.0, 7e0).
    static bool ToInt32(const nlohmann::json& value, int32_t& target) {
        if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
                return false;
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                return false;
            target = int32_t(number);
            return true;
        }
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (!(number >= std::numeric_limits<int32_t>::min() &&
                  number <= std::numeric_limits<int32_t>::max()) ||
                number != std::trunc(number))
                return false;
            target = int32_t(number);
            return true;
        }
        return false;
    }

private:
    const nlohmann::json* Find(const char* member) const {
        const auto found = _object.find(member);
        return found == _object.end() ? nullptr : &*found;
    }
    void Wrong(const char* member) {
        const std::string name = _prefix + member;
        if (std::find(_wrongType.begin(), _wrongType.end(), name) == _wrongType.end())
            _wrongType.push_back(name);
    }

    const nlohmann::json& _object;
    std::string _prefix;
    std::vector<std::string>& _wrongType;
};

}  // namespace

void PlayerData::SetSfx(bool on) {
    if (sfxOn == on) return;
    sfxOn = on;
    EventDispatcher::Raise(SoundDataModifiedEvent());
}

void PlayerData::SetMusic(bool on) {
    if (musicOn == on) return;
    musicOn = on;
    EventDispatcher::Raise(SoundDataModifiedEvent());
}

void PlayerData::SetSkin(int32_t id) {
    if (id == skinId) return;
    skinId = id;
    DataCenter::ApplySkin(skinId);
    EventDispatcher::Raise(SkinModifiedEvent());
}

void PlayerData::HandleEndOfTurnEvent() {
    if (const auto game = DataCenter::GameData()) {
        statsData.highScore = std::max(statsData.highScore, game->score);
        statsData.highestCombo = std::max(statsData.highestCombo, game->comboFactor);
    }
    Increment(statsData.totalLines);
}

void PlayerData::HandleLevelFailedEvent() {
    if (const auto game = DataCenter::GameData()) {
        statsData.lastScores.push_back(game->score);
        KeepNewestScores(statsData.lastScores);
    }
    Increment(statsData.totalGames);
    DataCenter::SavePlayerData();
}

void PlayerData::HandleTimeAttackEvent() {
    const auto game = DataCenter::GameData();
    if (!game) return;
    if (statsData.timeAttack == 0.0f || game->gameTime < statsData.timeAttack)
        statsData.timeAttack = game->gameTime;
}

void PlayerData::HandleUndoEvent() {
    Increment(statsData.totalUndos);
}

std::string PlayerData::ToJson() const {
    nlohmann::ordered_json stats;
    stats["highScore"] = statsData.highScore;
    stats["lastScores"] = statsData.lastScores;
    stats["timeAttack"] = StoredFloat(statsData.timeAttack);
    stats["highestCombo"] = statsData.highestCombo;
    stats["totalMinutes"] = statsData.totalMinutes;
    stats["totalGames"] = statsData.totalGames;
    stats["totalLines"] = statsData.totalLines;
    stats["totalUndos"] = statsData.totalUndos;

    nlohmann::ordered_json profile;
    profile["name"] = name;
    profile["version"] = version ? nlohmann::ordered_json(*version) : nlohmann::ordered_json(nullptr);
    profile["isNewPlayer"] = isNewPlayer;
    profile["sfxOn"] = sfxOn;
    profile["musicOn"] = musicOn;
    profile["skinId"] = skinId;
    profile["currentRewardProgress"] = currentRewardProgress;
    profile["unlockedSkins"] = unlockedSkins;
    profile["unlockedReplays"] = unlockedReplays;
    profile["totalRevenue"] = StoredFloat(totalRevenue);
    profile["statsData"] = std::move(stats);
    // Invalid UTF-8 in the name is replaced rather than thrown, so a save never fails on it.
    return profile.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

PlayerDataReadResult PlayerData::FromJson(std::string_view text) {
    PlayerDataReadResult result;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        result.error = "is not valid JSON";
        return result;
    }
    if (!parsed.is_object()) {
        result.error = "is not a JSON object";
        return result;
    }
    PlayerData profile;
    MemberReader reader(parsed, "", result.wrongTypeMembers);
    reader.Read("name", profile.name);
    reader.Read("version", profile.version);
    reader.Read("isNewPlayer", profile.isNewPlayer);
    reader.Read("sfxOn", profile.sfxOn);
    reader.Read("musicOn", profile.musicOn);
    reader.Read("skinId", profile.skinId);
    reader.Read("currentRewardProgress", profile.currentRewardProgress);
    reader.Read("unlockedSkins", profile.unlockedSkins);
    reader.Read("unlockedReplays", profile.unlockedReplays);
    reader.Read("totalRevenue", profile.totalRevenue);
    if (const auto* statsObject = reader.Object("statsData")) {
        MemberReader stats(*statsObject, "statsData.", result.wrongTypeMembers);
        StatsData& s = profile.statsData;
        stats.Read("highScore", s.highScore);
        stats.Read("lastScores", s.lastScores);
        KeepNewestScores(s.lastScores);  // a longer stored list (edited by hand, say) holds older games too
        stats.Read("timeAttack", s.timeAttack);
        stats.Read("highestCombo", s.highestCombo);
        stats.Read("totalMinutes", s.totalMinutes);
        stats.Read("totalGames", s.totalGames);
        stats.Read("totalLines", s.totalLines);
        stats.Read("totalUndos", s.totalUndos);
    }
    result.profile = std::move(profile);
    return result;
}

}  // namespace Stackrise
