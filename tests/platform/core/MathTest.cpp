// Engine math: rotations, affine matrices and their inverses, blends and rects.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace Platform;

namespace {

constexpr float tolerance = 1e-4f;  // float rounding over a few operations

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Math, EulerAnglesRoundTripAndRotateInZThenXThenYOrder) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {350, 200, 5}};
    for (const Vector3& degrees : cases) {
        const Quaternion q = Quaternion::Euler(degrees);
        // The angles may come back as another triple for the same rotation, so the test compares
        // rotated axes instead of angles.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        for (const Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
            ExpectNear(back * v, q * v);
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    // z first, then x: (1,0,0) → (0,1,0) → (0,0,1).
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1});
    // An angle of -90 is reported as its positive equal, -90 + 360 = 270.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).EulerAngles().z, 270.0f, tolerance);
}

TEST(Math, TrsScalesThenRotatesThenTranslatesAndInvertsBack) {
    const Matrix4x4 m = Matrix4x4::TRS({5, -2, 1}, Quaternion::Euler(0, 0, 90), {2, 3, 1});
    // (1,0,0) is scaled to (2,0,0), turned to (0,2,0) and moved by (5,-2,1) to (5,0,1).
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {5, 0, 1});
    ExpectNear(m.MultiplyPoint({0, 1, 0}), {2, -2, 1});
    // A vector is a direction, so the translation is left out and (0,2,0) remains.
    ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 2, 0});
    const Matrix4x4 inverse = m.InverseAffine();
    ExpectNear(inverse.MultiplyPoint(m.MultiplyPoint({3, 4, 5})), {3, 4, 5});
    ExpectNear((m * inverse).MultiplyPoint({7, 8, 9}), {7, 8, 9});
    // A scale of 0 has no true inverse; the result must still send the point to the origin instead
    // of yielding infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).InverseAffine().MultiplyPoint({1, 1, 1}), Vector3(0, 0, 0));
}

TEST(Math, LerpClampsAndRectsExcludeTheirMaximumEdge) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, -1.0f), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    // An empty range would mean dividing by zero, so the expected answer is a plain 0.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 3), 0.0f);
    const Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));
    // The last two numbers are width and height: this one spans x 9 to 14 and y 4 to 9, sharing
    // the corner from (9,4) to (10,5).
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    // Starting at x 10, it merely touches the edge, which is no overlap.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
}

}  // namespace
