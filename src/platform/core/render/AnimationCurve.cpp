// Keyframed curves; see AnimationCurve.h.
#include "platform/core/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Evaluates a value over time from a list of keys that the constructor sorts and AddKey keeps
// sorted. Evaluate and AddKey both search that list by halving, so any other edit of _keys has to
// keep the time order. The factories only build two-key curves whose tangents give the wanted
// shape, and Evaluate does the blending on demand with nothing cached.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : _keys(std::move(keys)), _interpolation(interpolation) {
    // The stable sort leaves keys that share a time in the order they were given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // The same slope leaves the first key and reaches the second, which makes the Hermite segment
    // a straight line: (0, 0) to (2, 10) gives 5. Equal times would divide by zero, so they get
    // slope 0.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The two clamps above leave a time strictly between the first and last key, so next is
    // neither begin() nor end() and both neighbours exist.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    if (_interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    // An infinite tangent holds the value (a step).
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per second while s runs over 0..1, hence the factor span. With flat keys (0, 0)
    // and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // Only an exactly equal time replaces the key, tangents included.
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
        return static_cast<int>(at - _keys.begin());
    }
    const auto inserted = _keys.insert(at, key);  // before begin(): the insert may reallocate
    return static_cast<int>(inserted - _keys.begin());
}

void AnimationCurve::SmoothTangents() {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < _keys.size()) {
            const float span = _keys[i + 1].time - _keys[i - 1].time;
            slope = span > 0.0f ? (_keys[i + 1].value - _keys[i - 1].value) / span : 0.0f;
        }
        _keys[i].inTangent = _keys[i].outTangent = slope;
    }
}

}  // namespace Platform
