// Colour ramps; see Gradient.h.
#include "platform/core/render/Gradient.h"

#include <algorithm>

namespace Platform {
namespace {

// The value at time over keys sorted by time; Value(key) reads a key, Blend mixes two values.
template <class Key, class Value, class Read, class Mix>
Value Sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Value fallback, Read read,
             Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return read(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after time, so keys[i - 1] lies before it; this relies on
        // the keys being sorted.
        if (time > keys[i].time) continue;
        // Fixed takes the key ahead, not the one behind: with keys at 0 and 1, time 0.3 reads the
        // key at 1.
        if (mode == Gradient::Mode::Fixed) return read(keys[i]);
        const float span = keys[i].time - keys[i - 1].time;
        const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
        return mix(read(keys[i - 1]), read(keys[i]), t);
    }
    return read(keys.back());
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Keys with equal times stay in the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   Mode mode)
    : _mode(mode) {
    // Goes through SetKeys so that the keys are sorted here as well.
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Between(Color start, Color end) {
    // Alpha needs its own keys because Evaluate ignores the alpha of the colour keys.
    return Gradient({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    SortByTime(_colorKeys);
    SortByTime(_alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    Color rgb = Sample(
        _colorKeys, time, _mode, Color::White(), [](const GradientColorKey& key) { return key.color; },
        [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
    // Overwrites the alpha that came with the colour. The two key lists are sampled separately, so
    // they may differ in length and times, and an empty one falls back to white or to alpha 1 on
    // its own.
    rgb.a = Sample(
        _alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return Lerp(a, b, t); });
    return rgb;
}

}  // namespace Platform
