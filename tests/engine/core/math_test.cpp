/*
 * Pins the numeric behaviour of the math library: scalar helpers, vectors, quaternions,
 * rectangles, bounds and colours. Scalar helpers run through a table of deferred calls, while the
 * other types are checked by direct comparison or through the two tolerance helpers below. Many
 * rows sit on edges such as equal ends, zero length, half values and wrapped angles, where a
 * rewrite that looks equivalent would give another answer.
 */
#include "engine/core/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng;

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points. Callers comparing angles in degrees pass a wider one.
void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation: q and -q are equal rotations.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    // The dot product of two unit quaternions is 1 for the same rotation and -1 when one is
    // negated, so its absolute value covers both. The printed components are those of the first
    // argument.
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-5f) << a.x << "," << a.y << "," << a.z << "," << a.w;
}

// Integer results are cast to float in their rows so that one table can hold every helper.
struct ScalarCase {
    const char* name;
    std::function<float()> fn;
    float expected;
};

// Halves round to the even neighbour here, so 2.5 gives 2 and 3.5 gives 4, unlike the text
// formatter. PingPong has a period of twice its length: -4 with length 3 wraps to 2 on a period of
// 6, which is still on the rising half. SmoothStep follows 3t² - 2t³, so 0.25 gives 0.1875 -
// 0.03125 = 0.15625. InverseLerp with equal ends gives 0, where a plain division would have a zero
// divisor.
TEST(Mathf_Scalar, TableOfHelpers) {
    const std::vector<ScalarCase> cases = {
        {"Lerp clamps above", [] { return Mathf::Lerp(0, 10, 1.5f); }, 10},
        {"Lerp clamps below", [] { return Mathf::Lerp(0, 10, -1); }, 0},
        {"Lerp mid", [] { return Mathf::Lerp(2, 4, 0.25f); }, 2.5f},
        {"LerpUnclamped overshoots", [] { return Mathf::LerpUnclamped(0, 10, 1.5f); }, 15},
        {"InverseLerp mid", [] { return Mathf::InverseLerp(10, 20, 15); }, 0.5f},
        {"InverseLerp clamps", [] { return Mathf::InverseLerp(10, 20, 30); }, 1},
        {"InverseLerp equal ends", [] { return Mathf::InverseLerp(5, 5, 7); }, 0},
        {"Clamp", [] { return Mathf::Clamp(5, 0, 3); }, 3},
        {"Clamp01 negative", [] { return Mathf::Clamp01(-0.2f); }, 0},
        {"MoveTowards step", [] { return Mathf::MoveTowards(0, 10, 3); }, 3},
        {"MoveTowards down", [] { return Mathf::MoveTowards(10, 0, 3); }, 7},
        {"MoveTowards arrives", [] { return Mathf::MoveTowards(9, 10, 3); }, 10},
        {"Repeat", [] { return Mathf::Repeat(7, 3); }, 1},
        {"Repeat negative", [] { return Mathf::Repeat(-1, 3); }, 2},
        {"Repeat negative multiple", [] { return Mathf::Repeat(-6, 3); }, 0},
        {"PingPong rising", [] { return Mathf::PingPong(1, 3); }, 1},
        {"PingPong falling", [] { return Mathf::PingPong(4, 3); }, 2},
        {"PingPong negative", [] { return Mathf::PingPong(-1, 3); }, 1},
        {"PingPong negative far", [] { return Mathf::PingPong(-4, 3); }, 2},
        {"Round 0.5 to even", [] { return Mathf::Round(0.5f); }, 0},
        {"Round 1.5 to even", [] { return Mathf::Round(1.5f); }, 2},
        {"Round 2.5 to even", [] { return Mathf::Round(2.5f); }, 2},
        {"Round -0.5 to even", [] { return Mathf::Round(-0.5f); }, 0},
        {"Round -1.5 to even", [] { return Mathf::Round(-1.5f); }, -2},
        {"Round -2.5 to even", [] { return Mathf::Round(-2.5f); }, -2},
        {"Round 2.51", [] { return Mathf::Round(2.51f); }, 3},
        {"RoundToInt 0.5", [] { return float(Mathf::RoundToInt(0.5f)); }, 0},
        {"RoundToInt 1.5", [] { return float(Mathf::RoundToInt(1.5f)); }, 2},
        {"RoundToInt 2.5", [] { return float(Mathf::RoundToInt(2.5f)); }, 2},
        {"RoundToInt 3.5", [] { return float(Mathf::RoundToInt(3.5f)); }, 4},
        {"RoundToInt -0.5", [] { return float(Mathf::RoundToInt(-0.5f)); }, 0},
        {"RoundToInt -3.5", [] { return float(Mathf::RoundToInt(-3.5f)); }, -4},
        {"RoundToInt -2.6", [] { return float(Mathf::RoundToInt(-2.6f)); }, -3},
        {"FloorToInt negative", [] { return float(Mathf::FloorToInt(-0.5f)); }, -1},
        {"CeilToInt", [] { return float(Mathf::CeilToInt(1.01f)); }, 2},
        {"CeilToInt negative", [] { return float(Mathf::CeilToInt(-1.5f)); }, -1},
        {"Sign zero", [] { return Mathf::Sign(0); }, 1},
        {"Sign negative", [] { return Mathf::Sign(-3); }, -1},
        {"SmoothStep mid", [] { return Mathf::SmoothStep(0, 10, 0.5f); }, 5},
        {"SmoothStep quarter", [] { return Mathf::SmoothStep(0, 1, 0.25f); }, 0.15625f},
        {"SmoothStep clamps", [] { return Mathf::SmoothStep(0, 10, 2); }, 10},
        {"DeltaAngle wraps", [] { return Mathf::DeltaAngle(350, 10); }, 20},
        {"DeltaAngle negative", [] { return Mathf::DeltaAngle(10, 350); }, -20},
        {"DeltaAngle half turn", [] { return Mathf::DeltaAngle(0, 180); }, 180},
        {"MoveTowardsAngle across 0", [] { return Mathf::MoveTowardsAngle(350, 10, 5); }, 355},
        {"MoveTowardsAngle arrives", [] { return Mathf::MoveTowardsAngle(350, 10, 30); }, 10},
        {"Pow", [] { return Mathf::Pow(2, 10); }, 1024},
        {"Abs", [] { return Mathf::Abs(-2.5f); }, 2.5f},
    };
    // The tolerance also lets a negative zero, such as a rounded -0.5 may be, match an expected 0.
    for (const auto& c : cases) EXPECT_NEAR(c.fn(), c.expected, 1e-5f) << c.name;
}

// Converting a float that is out of range or NaN to int is undefined in C++, so these inputs need
// defined results: the nearest limit for large values and the minimum for NaN.
TEST(Mathf_Scalar, RoundToIntSaturatesOutOfRange) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::FloorToInt(std::nanf("")), std::numeric_limits<int>::min());
}

TEST(Mathf_Scalar, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative tolerance ~1
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The margin scales with the operands, so next to zero it almost vanishes and even 1e-30
    // counts as different. Comparing a computed value with 0 needs an absolute margin instead.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Math_Vector, ArithmeticAndHelpers) {
    const Vec3 a{1, 2, 3}, b{4, 5, 6};
    EXPECT_EQ(a + b, Vec3(5, 7, 9));
    EXPECT_EQ(b - a, Vec3(3, 3, 3));
    EXPECT_EQ(-a, Vec3(-1, -2, -3));
    EXPECT_EQ(a * 2, Vec3(2, 4, 6));
    EXPECT_EQ(2 * a, Vec3(2, 4, 6));
    EXPECT_EQ(b / 2, Vec3(2, 2.5f, 3));
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(Vec3::Dot(a, b), 32);
    // The order of the operands fixes the sign: Up crossed with Right would give the opposite of
    // Forward.
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Scale(a, b), Vec3(4, 10, 18));
    EXPECT_FLOAT_EQ(Vec3::Distance({0, 0, 0}, {3, 4, 0}), 5);
    EXPECT_FLOAT_EQ(Vec3(3, 4, 0).SqrMagnitude(), 25);
    ExpectVecNear(Vec3(0, 0, 5).Normalized(), Vec3::Forward());
    // A vector this short has no dependable direction, so it normalises to zero and is not scaled
    // up to unit length.
    EXPECT_EQ(Vec3(1e-7f, 0, 0).Normalized(), Vec3::Zero());
    // A factor of 2 is clamped to 1 and ends at b, while the unclamped form on the next line goes
    // on to twice the distance.
    EXPECT_EQ(Vec3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {1, 1, 1}, 2), Vec3(2, 2, 2));
    EXPECT_EQ(Vec3::Min(a, {0, 5, 3}), Vec3(0, 2, 3));
    EXPECT_EQ(Vec3::Max(a, {0, 5, 3}), Vec3(1, 5, 3));
    EXPECT_EQ(ToVec3(Vec2{1, 2}), Vec3(1, 2, 0));
    EXPECT_EQ(ToVec2(a), Vec2(1, 2));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {10, 20}, 0.5f), Vec2(5, 10));
    EXPECT_FLOAT_EQ(Vec4(1, 1, 1, 1).Magnitude(), 2);
}

TEST(Math_Vector, MoveTowardsStopsAtTarget) {
    ExpectVecNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), Vec3(1, 1, 0));
    // Start and target coincide and the step is 0, the case where dividing by the distance would
    // yield NaN.
    EXPECT_EQ(Vec2::MoveTowards({1, 1}, {1, 1}, 0), Vec2(1, 1));
    // A negative step moves away from the target: from 0 towards 4 by -1 lands on -1.
    ExpectVecNear(Vec3::MoveTowards({0, 0, 0}, {0, 4, 0}, -1), {0, -1, 0});
}

// A positive quarter turn takes Forward to Right about Up, Right to Up about Forward, and Up to
// Forward about Right. These three results fix the sign of every angle used in the later
// quaternion tests.
TEST(Math_Quat, AxisRotationsFollowTheLeftHandedConvention) {
    ExpectVecNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
    ExpectVecNear(Quat::AngleAxis(90, Vec3::Forward()) * Vec3::Right(), Vec3::Up());
    ExpectVecNear(Quat::AngleAxis(90, Vec3::Right()) * Vec3::Up(), Vec3::Forward());
    ExpectVecNear(Quat::Euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});
    // The axis has length 10, so it must be normalised before use. The x axis turns towards
    // negative z, with both components at cos 45° = 0.7071.
    ExpectVecNear(Quat::AngleAxis(45, {0, 10, 0}) * Vec3(1, 0, 0), {0.70710678f, 0, -0.70710678f});
    // A zero axis gives no direction to turn about, so the result is no rotation, whatever the
    // angle.
    EXPECT_EQ(Quat::AngleAxis(30, Vec3::Zero()), Quat::Identity());
}

// Products apply from right to left, so the factor written last, the 45 degree turn about Forward,
// acts first.
TEST(Math_Quat, EulerAppliesZThenXThenY) {
    const Quat q = Quat::Euler(30, 60, 45);
    const Quat composed = Quat::AngleAxis(60, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                          Quat::AngleAxis(45, Vec3::Forward());
    ExpectSameRotation(q, composed);
    const Vec3 v{0.3f, -1.2f, 2.0f};
    // Rotates the vector in three separate steps, which also proves that multiplying quaternions
    // agrees with applying them one after another.
    const Vec3 stepwise = Quat::AngleAxis(60, Vec3::Up()) *
                          (Quat::AngleAxis(30, Vec3::Right()) * (Quat::AngleAxis(45, Vec3::Forward()) * v));
    ExpectVecNear(q * v, stepwise);
}

// Rows must keep x within 90 degrees of zero, meaning 0 to 90 or 270 to 360, because other pitches
// have a second description that the conversion back may return. For example, x = 100 is the same
// rotation as x = 80 with y and z each turned by 180.
TEST(Math_Quat, EulerRoundTrips) {
    const std::vector<Vec3> cases = {
        {0, 0, 0}, {10, 20, 30}, {45, 0, 0}, {0, 270, 0}, {0, 0, 359}, {350, 10, 200},
        {80, 170, 5}, {300, 45, 90}, {89, 1, 1},
    };
    for (const auto& e : cases) {
        const Vec3 back = Quat::Euler(e).EulerAngles();
        // The margin is in degrees and wider than the default; the row with x at 89 lies close to
        // gimbal lock, where small float errors move y and z noticeably.
        ExpectVecNear(back, e, 2e-3f);
        ExpectSameRotation(Quat::Euler(back), Quat::Euler(e));
    }
    // Negative and over-range inputs come back wrapped into [0, 360).
    ExpectVecNear(Quat::Euler(-10, -90, 370).EulerAngles(), {350, 270, 10}, 2e-3f);
    // Gimbal lock: same rotation, z folded into y.
    const Vec3 locked = Quat::Euler(90, 30, 20).EulerAngles();
    // At x = 90 the turns about y and z share one axis, so only their difference, 30 - 20 = 10,
    // can be recovered. That is why y and z aren't compared on their own and the whole rotation
    // is.
    EXPECT_NEAR(locked.x, 90, 1e-2f);
    ExpectSameRotation(Quat::Euler(locked), Quat::Euler(90, 30, 20));
    // Identity and tiny rotations never report 360.
    const Vec3 tiny = Quat::Euler(-1e-6f, 0, 0).EulerAngles();
    // Floats near 360 are about 0.00003 apart, so adding 360 to a tiny negative angle rounds to
    // exactly 360; the upper bound has to be held separately.
    EXPECT_LT(tiny.x, 360.0f);
    EXPECT_GE(tiny.x, 0.0f);
}

TEST(Math_Quat, InverseUndoesRotation) {
    const Quat q = Quat::Euler(15, 100, -40);
    ExpectVecNear(q.Inverse() * (q * Vec3(1, 2, 3)), {1, 2, 3});
    // The line above puts the inverse on the left and this one puts it on the right; both must
    // cancel.
    ExpectSameRotation(q * q.Inverse(), Quat::Identity());
}

TEST(Math_Quat, SlerpEndPointsMidpointAndAngle) {
    const Quat a = Quat::Identity();
    const Quat b = Quat::AngleAxis(90, Vec3::Up());
    ExpectSameRotation(Quat::Slerp(a, b, 0), a);
    ExpectSameRotation(Quat::Slerp(a, b, 1), b);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up()));
    ExpectSameRotation(Quat::Slerp(a, b, 3), b);  // clamped
    // A factor of 2 carries the 90 degree turn on to 180 instead of stopping at b.
    ExpectSameRotation(Quat::SlerpUnclamped(a, b, 2), Quat::AngleAxis(180, Vec3::Up()));
    // Shorter arc even when the second quaternion is the negated form.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product with the negated form is negative. Without flipping a sign the path would go
    // the long way round, and its middle would be a turn of -135 degrees instead of 45.
    ExpectSameRotation(Quat::Slerp(a, negB, 0.5f), Quat::AngleAxis(45, Vec3::Up()));
    EXPECT_NEAR(Quat::Angle(a, b), 90, 1e-3f);
    // Compared exactly: rounding in the dot product must not show up as a tiny angle, or as NaN
    // from an arc cosine of a value above 1.
    EXPECT_EQ(Quat::Angle(b, b), 0);
}

TEST(Math_Rect, EdgesCentreContainsOverlaps) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMax(), 40);
    EXPECT_EQ(r.YMax(), 60);
    EXPECT_EQ(r.Center(), Vec2(25, 40));
    // The right edge is 10 + 30 = 40, so moving the left edge to 0 widens the rectangle to 40.
    r.SetXMin(0);  // keeps the right edge
    EXPECT_EQ(r, Rect(0, 20, 40, 40));
    // The lower edge stays at 20, so the height becomes 100 - 20 = 80.
    r.SetYMax(100);
    EXPECT_EQ(r.height, 80);
    // Moves the rectangle without resizing it: half of 40 by 80 is subtracted from the new centre.
    r.SetCenter({0, 0});
    EXPECT_EQ(r, Rect(-20, -40, 40, 80));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));

    const Rect box{0, 0, 10, 10};
    EXPECT_TRUE(box.Contains({0, 0}));
    EXPECT_TRUE(box.Contains({9.99f, 5}));
    // The lower edges belong to the rectangle and the upper ones don't, so a point on the border
    // of two adjacent rectangles falls in just one of them.
    EXPECT_FALSE(box.Contains({10, 5}));
    EXPECT_FALSE(box.Contains({5, -0.01f}));
    EXPECT_TRUE(box.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(box.Overlaps({10, 0, 5, 5}));  // touching edge only
    EXPECT_FALSE(box.Overlaps({-6, 0, 5, 5}));
}

TEST(Math_Bounds, EncapsulateAndContains) {
    // The second argument is the full size, while extents holds half of it.
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    EXPECT_EQ(b.extents, Vec3(1, 1, 1));
    EXPECT_EQ(b.Min(), Vec3(-1, -1, -1));
    // The x range grows from -1..1 to -1..3, which moves the centre to 1; y and z already hold the
    // point and stay as they are.
    b.Encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vec3(3, 1, 1));
    EXPECT_EQ(b.center, Vec3(1, 0, 0));
    // The added box covers y from 4 to 6, so the union runs from -1 to 6 and its height is 7.
    b.Encapsulate(Bounds{{0, 5, 0}, {2, 2, 2}});
    EXPECT_EQ(b.Max(), Vec3(3, 6, 1));
    EXPECT_EQ(b.Size(), Vec3(4, 7, 2));
    // All faces count as inside, unlike the upper edges of Rect.
    EXPECT_TRUE(b.Contains({3, 6, 1}));  // on a face
    EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
}

TEST(Math_Color, ConversionsRoundToNearest) {
    // 0.5 times 255 is 127.5 and rounds up to 128; truncation would give 127.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToColor32(), Color32(255, 128, 0, 255));
    // Channels outside 0 to 1 are clamped, so -1 gives 0 and 2 gives 255, while 0.998 scales to
    // 254.49 and rounds down.
    EXPECT_EQ(Color(0.2f, 0.998f, -1, 2).ToColor32(), Color32(51, 254, 0, 255));
    // NaN fails ordinary comparisons, so a clamp can let it through to an undefined integer
    // conversion; it has to end as 0.
    EXPECT_EQ(Color(std::nanf(""), 0, 0, 0).ToColor32(), Color32(0, 0, 0, 0));
    const Color c = Color32(51, 102, 153, 0).ToColor();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_EQ(c.a, 0);
    // Dividing a byte by 255 and scaling back can land just under the integer, so this loop would
    // catch a conversion that truncates.
    for (int v = 0; v < 256; ++v) {  // bytes survive a round trip
        const Color32 in(uint8_t(v), 0, 0, 255);
        EXPECT_EQ(Color32::FromColor(in.ToColor()), in);
    }
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The factor is clamped to 1, and alpha is blended along with the colour channels.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::Clear(), 5), Color::Clear());
    EXPECT_EQ(Color::Grey(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::White().WithAlpha(0), Color(1, 1, 1, 0));
}

}  // namespace
