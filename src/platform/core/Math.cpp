// Engine math: the non-trivial operations of Math.h (rotations, matrix products and inverses).
#include "platform/core/Math.h"

namespace Platform {
namespace {

// Wraps an angle in degrees into 0..360, turning -0 into 0.
float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -450 gives -90 here and the next line lifts it to 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, so that case becomes
    // 0 and the result stays below 360.
    if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;
    return wrapped;
}

// Rotation matrix entry (row, column) of a unit quaternion.
struct RotationMatrix {
    float r[3][3];
    // The formulas hold only for a unit quaternion: EulerAngles normalises first, while TRS passes
    // its rotation as given.
    explicit RotationMatrix(const Quaternion& q) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r[0][0] = 1 - 2 * (yy + zz), r[0][1] = 2 * (xy - wz), r[0][2] = 2 * (xz + wy);
        r[1][0] = 2 * (xy + wz), r[1][1] = 1 - 2 * (xx + zz), r[1][2] = 2 * (yz - wx);
        r[2][0] = 2 * (xz - wy), r[2][1] = 2 * (yz + wx), r[2][2] = 1 - 2 * (xx + yy);
    }
};

}  // namespace

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    // Too short a vector has no usable direction and yields zero instead of a division by almost
    // nothing.
    return length > 1e-12f ? *this / length : Vector2{};
}

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > 1e-12f ? *this / length : Vector3{};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    // A quaternion holds the half angle: 90 degrees about z gives z = w = sin 45° = 0.7071.
    const float half = angleDegrees * DegreesToRadians * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Applied to a vector: first about z, then x, then y.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    const RotationMatrix rm(Normalized());
    const auto& r = rm.r;
    // For R = Ry(b) Rx(a) Rz(c): r12 = -sin a, r02 / r22 = tan b, r10 / r11 = tan c.
    const float sinX = std::clamp(-r[1][2], -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float by = 0.0f;
    // Stays 0 in the gimbal-lock branch; with c = 0 the matrix has r00 = cos b and r20 = -sin b,
    // which the atan2 there reads.
    float cz = 0.0f;
    // The limit corresponds to about 89.7 degrees of x; beyond it r02, r22, r10 and r11 all shrink
    // towards 0 and their ratios turn to noise.
    if (std::fabs(sinX) < 0.99999f) {
        by = std::atan2(r[0][2], r[2][2]);
        cz = std::atan2(r[1][0], r[1][1]);
    } else {
        // Gimbal lock: z and y turn about the same axis, so all of it is put on y.
        by = std::atan2(-r[2][0], r[0][0]);
    }
    // asin and atan2 return signed angles, so a turn of -30 about x comes back as 330.
    return {WrapDegrees(ax * RadiansToDegrees), WrapDegrees(by * RadiansToDegrees),
            WrapDegrees(cz * RadiansToDegrees)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (q × v) + 2 q × (q × v), with q the vector part.
    const Vector3 q{x, y, z};
    // For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0); t * w adds (0, 1, 0) and q × t
    // adds (-1, 0, 0), giving (0, 1, 0). Length is kept only when the quaternion is a unit one.
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const RotationMatrix rm(rotation);
    Matrix4x4 out;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column) {
        // Scaling whole columns equals rotation × scale, so each factor acts along the object's
        // own axis before the rotation.
        for (int row = 0; row < 3; ++row) out.At(row, column) = rm.r[row][column] * s[column];
        out.At(3, column) = 0.0f;
    }
    out.At(0, 3) = translation.x;
    out.At(1, 3) = translation.y;
    out.At(2, 3) = translation.z;
    out.At(3, 3) = 1.0f;
    return out;
}

// With left 0 and right 800 the x scale is 0.0025 and the offset -1, so 0 maps to -1 and 800 to 1.
// Opposite bounds must differ, as each difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 out;
    out.At(0, 0) = 2.0f / (right - left);
    out.At(1, 1) = 2.0f / (top - bottom);
    // The minus sign means the view looks down negative z: z = -zNear maps to -1 and z = -zFar to
    // 1.
    out.At(2, 2) = -2.0f / (zFar - zNear);
    out.At(0, 3) = -(right + left) / (right - left);
    out.At(1, 3) = -(top + bottom) / (top - bottom);
    out.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return out;
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    // Cofactors of the first row serve twice: they give the determinant and, divided by it, the
    // first column of the inverse.
    const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    Matrix4x4 out;
    // The determinant grows with the cube of a uniform scale, so a scale of 1e-7 (about 1e-21)
    // already counts as singular.
    if (std::fabs(det) < 1e-20f) {
        out.m.fill(0.0f);
        return out;
    }
    const float inv = 1.0f / det;
    out.At(0, 0) = c00 * inv;
    out.At(0, 1) = -(b * i - c * h) * inv;
    out.At(0, 2) = (b * f - c * e) * inv;
    out.At(1, 0) = c01 * inv;
    out.At(1, 1) = (a * i - c * g) * inv;
    out.At(1, 2) = -(a * f - c * d) * inv;
    out.At(2, 0) = c02 * inv;
    out.At(2, 1) = -(a * h - b * g) * inv;
    out.At(2, 2) = (a * e - b * d) * inv;
    const Vector3 t{At(0, 3), At(1, 3), At(2, 3)};
    // Undoing p' = Mp + t gives p = M⁻¹p' - M⁻¹t, so the 3×3 part must be complete before this
    // line. With scale 2 and translation x = 6, the inverse translation is -3.
    const Vector3 back = out.MultiplyVector(t);
    out.At(0, 3) = -back.x;
    out.At(1, 3) = -back.y;
    out.At(2, 3) = -back.z;
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// The right operand acts first on a point: Translate * Scale scales, then moves. The product is
// built in a separate matrix, so multiplying a matrix by itself reads unchanged inputs.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
            out.At(row, column) = sum;
        }
    }
    return out;
}

}  // namespace Platform
