// AnimationCurve: a value over time given by keyframes, evaluated with cubic Hermite segments from each
// key's in and out tangents (slopes, value per second of time) or, in Linear mode, straight lines between
// the keys. Before the first key and after the last the curve holds their values. Depends on nothing.
#pragma once

#include <vector>

namespace Platform {

// One key of a curve.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// A keyframed curve.
class AnimationCurve {
public:
    enum class Interpolation { Hermite, Linear };

    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Hermite);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    [[nodiscard]] static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd,
                                               float valueEnd);
    // An S-curve with flat ends between the two points.
    [[nodiscard]] static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                                  float valueEnd);
    [[nodiscard]] static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    [[nodiscard]] float Evaluate(float time) const;

    // Adds a key (replacing one at the same time); returns its index.
    int AddKey(Keyframe key);
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
    [[nodiscard]] int Length() const { return static_cast<int>(_keys.size()); }
    // Time of the last key (0 for an empty curve).
    [[nodiscard]] float Duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    [[nodiscard]] Interpolation GetInterpolation() const { return _interpolation; }
    void SetInterpolation(Interpolation interpolation) { _interpolation = interpolation; }
    // Sets every key's tangents to the slope through its neighbours (flat at the ends).
    void SmoothTangents();

private:
    std::vector<Keyframe> _keys;
    Interpolation _interpolation = Interpolation::Hermite;
};

}  // namespace Platform
