// Engine math: Vector2, Vector3, Color, Quaternion, Matrix4x4 (affine transforms), Rect and scalar helpers.
// Plain value types in float precision; angles are in degrees wherever an API takes or returns them.
// Depends only on the standard library.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float DegreesToRadians = Pi / 180.0f;  // radians per degree
inline constexpr float RadiansToDegrees = 180.0f / Pi;  // degrees per radian

[[nodiscard]] constexpr float Clamp01(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
// Linear blend from a to b; t is clamped to 0..1.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to 0..1 (0 when a equals b).
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
// True when the two values differ by less than a relative tolerance of 1e-6 (absolute near zero).
[[nodiscard]] inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

// A 2D vector or point.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vector2 Normalized() const;
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return {Platform::Lerp(a.x, b.x, t), Platform::Lerp(a.y, b.y, t)};
    }
    [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// A 3D vector or point; the engine is 2D, z orders depth.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like common engines

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 Normalized() const;
    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {Platform::Lerp(a.x, b.x, t), Platform::Lerp(a.y, b.y, t), Platform::Lerp(a.z, b.z, t)};
    }
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {Platform::LerpUnclamped(a.x, b.x, t), Platform::LerpUnclamped(a.y, b.y, t),
                Platform::LerpUnclamped(a.z, b.z, t)};
    }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // From 8-bit channels (0..255).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }

    [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t) {
        return {Platform::Lerp(x.r, y.r, t), Platform::Lerp(x.g, y.g, t), Platform::Lerp(x.b, y.b, t),
                Platform::Lerp(x.a, y.a, t)};
    }
    // The same colour with another alpha.
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

// A rotation as a unit quaternion.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation by Euler angles in degrees, applied about z, then x, then y (the common engine order).
    [[nodiscard]] static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    [[nodiscard]] static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation of angleDegrees about a (normalised here) axis.
    [[nodiscard]] static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // Euler angles in degrees, each in 0..360, such that Euler(EulerAngles()) is this rotation.
    [[nodiscard]] Vector3 EulerAngles() const;
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Quaternion Normalized() const;

    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates a vector.
    [[nodiscard]] Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

// A 4×4 matrix in column-major order (m[column * 4 + row]), used for affine transforms of points.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translation × rotation × scale: scales first, then rotates, then translates.
    [[nodiscard]] static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    [[nodiscard]] static Matrix4x4 Translate(Vector3 translation) {
        return TRS(translation, Quaternion::Identity(), Vector3::One());
    }
    [[nodiscard]] static Matrix4x4 Scale(Vector3 scale) {
        return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
    }
    [[nodiscard]] static Matrix4x4 Rotate(Quaternion rotation) {
        return TRS(Vector3::Zero(), rotation, Vector3::One());
    }
    // An orthographic projection of the box (left..right, bottom..top, near..far) onto -1..1.
    [[nodiscard]] static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                         float zFar);

    [[nodiscard]] constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& At(int row, int column) { return m[column * 4 + row]; }

    // The inverse of an affine matrix (last row 0 0 0 1); a singular matrix yields the zero matrix.
    [[nodiscard]] Matrix4x4 InverseAffine() const;
    // A point: rotated, scaled and translated (affine; the last row is ignored).
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 point) const;
    // A direction: rotated and scaled, not translated.
    [[nodiscard]] Vector3 MultiplyVector(Vector3 vector) const;
    [[nodiscard]] Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    [[nodiscard]] Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;
};

// An axis-aligned rectangle: x, y is its minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    [[nodiscard]] static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    [[nodiscard]] constexpr float XMin() const { return x; }
    [[nodiscard]] constexpr float YMin() const { return y; }
    [[nodiscard]] constexpr float XMax() const { return x + width; }
    [[nodiscard]] constexpr float YMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the minimum side, excluded on the maximum side.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Platform
