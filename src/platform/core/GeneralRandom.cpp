// Mutex-guarded Mersenne Twister behind GeneralRandom; see GeneralRandom.h.
#include "platform/core/GeneralRandom.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace Platform {
namespace {

// 24 random bits fill a float's mantissa exactly, so every step of the [0, 1] grid is equally likely.
constexpr int FloatBits = 24;                                              // bits
constexpr double FloatSteps = static_cast<double>((1u << FloatBits) - 1);  // grid steps in [0, 1]

struct RandomState {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

std::uint64_t Next() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.engine();
}

}  // namespace

void GeneralRandom::Seed(std::uint64_t seed) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.engine.seed(seed);
}

float GeneralRandom::Value01() {
    return static_cast<float>(static_cast<double>(Next() >> (64 - FloatBits)) / FloatSteps);
}

float GeneralRandom::Range(float min, float max) {
    const double t = static_cast<double>(Next() >> (64 - FloatBits)) / FloatSteps;
    const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    // Rounding to float may step one ulp past a bound.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int GeneralRandom::Range(int min, int maxInclusive) {
    const std::int64_t low = std::min(min, maxInclusive);
    const std::int64_t high = std::max(min, maxInclusive);
    const auto span = static_cast<std::uint64_t>(high - low) + 1;  // at most 2^32
    // Reject the lowest (2^64 mod span) draws so every value has the same number of sources.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t draw = Next();
    while (draw < threshold) draw = Next();
    return static_cast<int>(low + static_cast<std::int64_t>(draw % span));
}

}  // namespace Platform
