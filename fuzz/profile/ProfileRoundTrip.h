// The property the stored profile fuzz target checks, shared with the test that replays kept inputs:
// any text either is refused with a reason (not JSON, not an object) or reads into a profile that the
// game saves and reads back to the same profile, with no member then of the wrong type. This is how
// the data center loads the profile at start-up and stores it at every save.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/PlayerData.h"

namespace ProfileRoundTrip {

enum class Outcome { Refused, RoundTripped, Mismatch };

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    using Stackrise::PlayerData;
    const Stackrise::PlayerDataReadResult read =
        PlayerData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.profile) return read.error.empty() ? Outcome::Mismatch : Outcome::Refused;
    const Stackrise::PlayerDataReadResult again = PlayerData::FromJson(read.profile->ToJson());
    const bool same = again.profile && again.wrongTypeMembers.empty() && *again.profile == *read.profile;
    return same ? Outcome::RoundTripped : Outcome::Mismatch;
}

}  // namespace ProfileRoundTrip
