// Eases sampled against known values, and the curve's Hermite segments against hand-worked points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"

namespace {

using eng::AnimationCurve;
using eng::Ease;
using eng::Keyframe;

// An ease with its expected values at the three inner quarter points. The ends are left out
// because they are 0 and 1 for every ease.
struct EaseRow {
    Ease ease;
    float at[3];  // t = 0.25, 0.5, 0.75
};

// Reference values of the standard easing formulas (Back with overshoot 1.70158).
constexpr EaseRow kEaseTable[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
    {Ease::OutQuart, {0.6835938f, 0.9375f, 0.9960938f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
    {Ease::OutQuint, {0.7626953f, 0.96875f, 0.9990234f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    {Ease::InBack, {-0.06413656f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.09968184f, 0.5f, 1.099682f}},
    {Ease::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.01196944f, 0.5f, 0.9880306f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    {Ease::OutBounce, {0.4726562f, 0.765625f, 0.9726562f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
};

TEST(EaseTable, EachEaseAtQuartersMatchesKnownValues) {
    // The count is tied to InOutBounce as the last enumerator: 31 rows for the values 0 to 30. An
    // ease inserted before it without a row stops the build.
    static_assert(std::size(kEaseTable) == static_cast<size_t>(Ease::InOutBounce) + 1, "every ease has a row");
    for (const EaseRow& row : kEaseTable) {
        SCOPED_TRACE(eng::EaseName(row.ease));
        // Both ends are compared exactly, although some formulas miss them: 2^(10(t - 1)), which
        // fits the InExpo row, gives about 0.001 at t = 0.
        EXPECT_EQ(eng::EaseValue(row.ease, 0.0f), 0.0f);
        EXPECT_NEAR(eng::EaseValue(row.ease, 0.25f), row.at[0], 2e-6f);
        // Values may leave the range 0 to 1. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 =
        // -0.0876975. The tolerance allows for float rounding and the seven or so digits in the
        // table.
        EXPECT_NEAR(eng::EaseValue(row.ease, 0.5f), row.at[1], 2e-6f);
        EXPECT_NEAR(eng::EaseValue(row.ease, 0.75f), row.at[2], 2e-6f);
        EXPECT_EQ(eng::EaseValue(row.ease, 1.0f), 1.0f);
    }
}

TEST(EaseTable, ProgressOutsideTheUnitRangeIsClamped) {
    for (const EaseRow& row : kEaseTable) {
        SCOPED_TRACE(eng::EaseName(row.ease));
        EXPECT_EQ(eng::EaseValue(row.ease, -0.5f), 0.0f);
        EXPECT_EQ(eng::EaseValue(row.ease, 1.5f), 1.0f);
        // NaN compares false with both limits, so an ordinary clamp would let it through; it has
        // to be treated as 0.
        EXPECT_EQ(eng::EaseValue(row.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTable, LibraryDefaultIsOutQuad) { EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad); }

// ---- curves ----

TEST(AnimationCurve, SegmentsFollowTheHermiteBasis) {
    // Keys (0, 0, out 2) and (2, 1, in 0): d = 2.
    AnimationCurve c({Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)});
    // s = 0.5: h10 = 0.125, h01 = 0.5 -> 0.125 * 2 * 2 + 0.5 * 1.
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
    // s = 0.25: h10 = 0.140625, h01 = 0.15625 -> 0.140625 * 2 * 2 + 0.15625.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.71875f, 1e-6f);
    // s = 0.75: h10 = 0.046875, h01 = 0.84375.
    EXPECT_NEAR(c.Evaluate(1.5f), 0.046875f * 4 + 0.84375f, 1e-6f);
}

// Time 0.5 falls in the first segment and 2 in the second, where s = (2 - 1) / 2 = 0.5. Tangents
// are slopes per unit of time, so they are multiplied by the segment's width, which is 2 here.
TEST(AnimationCurve, PicksTheSegmentAroundTheTimeAndUsesItsTangents) {
    // Rise 0 -> 1 over [0, 1], fall 1 -> 0 over [1, 3] with an incoming slope of -1 at the end.
    AnimationCurve c({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0), Keyframe(3, 0, -1, 0)});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);  // flat tangents: h01(0.5) = 0.5
    // s = 0.5 in [1, 3]: h00 = 0.5 -> 0.5, h11 = -0.125 -> -0.125 * 2 * -1 = 0.25.
    EXPECT_NEAR(c.Evaluate(2.0f), 0.75f, 1e-6f);
    // Time 1 belongs to both segments, and the key's value must come out exactly.
    EXPECT_EQ(c.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
    // The slopes of 5 apply only between the two keys; outside them the curve stays flat at 2 and
    // at 3.
    AnimationCurve c({Keyframe(0.5f, 2, 0, 5), Keyframe(1, 3, 5, 0)});
    EXPECT_EQ(c.Evaluate(-10.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(c.Evaluate(7.0f), 3.0f);
    // A curve without keys gives 0, and one with a single key gives that key's value at any time,
    // even before the key.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 4)}).Evaluate(0.3f), 4.0f);
}

TEST(AnimationCurve, AnInfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // Put into the Hermite formula, an infinite slope would give an infinite result. The segment
    // instead holds its left value, 1, right up to the next key and jumps to 5 there.
    AnimationCurve c({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, TheDefaultKeyPairMapsTToItself) {
    AnimationCurve c = AnimationCurve::DefaultKeyPair();
    ASSERT_EQ(c.Length(), 2);
    // The arguments are time, value, incoming slope and outgoing slope. With a slope of 1 on both
    // inner sides the cubic terms cancel: at s = 0.5 the sum is 0.125 + 0.5 - 0.125 = 0.5.
    EXPECT_EQ(c.Keys()[0], Keyframe(0, 0, 0, 1));
    EXPECT_EQ(c.Keys()[1], Keyframe(1, 1, 1, 0));
    for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-6f) << t;
}

TEST(AnimationCurve, Factories) {
    // The slope is (20 - 10) / (3 - 1) = 5, so time 1.5 gives 10 + 0.5 * 5 = 12.5 and 2.5 gives 10
    // + 1.5 * 5 = 17.5.
    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.5f), 17.5f, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // h01(0.25): slow start
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    AnimationCurve flat = AnimationCurve::Constant(0, 1, 0.7f);
    EXPECT_EQ(flat.Evaluate(0.3f), 0.7f);
    // Time 2 lies past the last key at 1, so this is the held end value.
    EXPECT_EQ(flat.Evaluate(2.0f), 0.7f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    // Given out of order and with time 1 twice; the constructor sorts the keys and drops the
    // repeat, leaving times 0 and 1.
    AnimationCurve c({Keyframe(1, 1), Keyframe(0, 0), Keyframe(1, 9)});
    ASSERT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys()[1].value, 1.0f);  // the first of two keys at t = 1 is kept
    // AddKey returns the new key's index in time order, here 1, between the keys at 0 and 1.
    EXPECT_EQ(c.AddKey(Keyframe(0.5f, 3)), 1);
    // A time already in use is refused with -1, and the stored key keeps its value of 3, as the
    // evaluation below confirms.
    EXPECT_EQ(c.AddKey(Keyframe(0.5f, 4)), -1);
    EXPECT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Evaluate(0.5f), 3.0f);
    // Index 1 is the key just added at 0.5. The next call uses an index past the end, which
    // returns false and removes nothing, so two keys remain.
    EXPECT_TRUE(c.RemoveKey(1));
    EXPECT_FALSE(c.RemoveKey(5));
    EXPECT_EQ(c.Length(), 2);
}

}  // namespace
