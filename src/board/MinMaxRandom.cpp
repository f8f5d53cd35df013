// The built-in general random source (std::mt19937) and the replaceable hook in front of it.
#include "board/MinMaxRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace Nuvik::Math {

namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

float BuiltInFloat(float min, float max) {
    // uniform_real_distribution excludes its upper bound; widening it by one step includes max.
    const float upper = std::nextafter(max, std::numeric_limits<float>::infinity());
    return std::min(std::uniform_real_distribution<float>(min, upper)(Engine()), max);
}

int32_t BuiltInInt(int32_t min, int32_t max) {
    return std::uniform_int_distribution<int32_t>(min, max)(Engine());
}

RandomSource& Source() {
    static RandomSource source{BuiltInFloat, BuiltInInt};
    return source;
}

}  // namespace

void MinMaxRandom::SetSource(RandomSource source) {
    Source().floatRange = source.floatRange ? std::move(source.floatRange) : BuiltInFloat;
    Source().intRange = source.intRange ? std::move(source.intRange) : BuiltInInt;
}

void MinMaxRandom::ResetSource() {
    SetSource({});
}

float MinMaxRandom::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (!(min < max)) return min;  // an empty range, or a NaN bound: no draw to make
    return Source().floatRange(min, max);
}

int32_t MinMaxRandom::Range(int32_t min, int32_t max) {
    if (max < min) std::swap(min, max);
    if (min == max) return min;
    return Source().intRange(min, max);
}

}  // namespace Nuvik::Math
