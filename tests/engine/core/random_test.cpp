/*
 * Checks the shared Random generator and separate Rng instances: repeatable sequences, range
 * limits and an even spread. The Random tests use one process-wide state, so each sets a seed
 * before drawing. Rng objects carry their own state and take a seed either from the constructor
 * argument or from a replaceable seed source.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using eng::Random;
using eng::Rng;

// Advances the shared generator by n values, so its result depends on everything drawn since the
// last InitState.
std::vector<float> Draw(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::Value());
    return v;
}

TEST(Random_Global, SeedRestartsTheSequence) {
    Random::InitState(1234);
    const auto a = Draw(50);
    Random::InitState(1234);
    EXPECT_EQ(Draw(50), a);
    Random::InitState(1235);
    // Neighbouring seeds must lead to different sequences, not just to different internal states.
    EXPECT_NE(Draw(50), a);
}

TEST(Random_Global, SequenceIsPinnedAcrossPlatforms) {
    // Saved results must replay identically on every build; these values pin the generator.
    Random::InitState(42);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(Random::Range(0, 1000));
    // The order of calls is part of what is pinned: an extra draw before or inside this loop would
    // shift the numbers that follow.
    EXPECT_EQ(got, (std::vector<int>{413, 969, 3, 539, 650, 594, 684, 522}));
    Rng r(7);
    std::vector<int> rng;
    for (int i = 0; i < 8; ++i) rng.push_back(r.Next(100));
    EXPECT_EQ(rng, (std::vector<int>{41, 36, 69, 83, 48, 24, 77, 7}));
}

TEST(Random_Global, FloatRangesIncludeBothEnds) {
    Random::InitState(9);
    float lo = 1, hi = 0;
    double sum = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // With 200000 draws, about 20 should fall within 0.0001 of each end, so both limits are
    // reached with a wide margin.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    EXPECT_NEAR(sum / 200000, 0.5, 0.01);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(5.0f, -5.0f);  // swapped ends
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random_Global, IntRangeExcludesTheUpperEnd) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
    // The width of this range is 2^32 - 1, which overflows a signed int; the span has to be
    // computed in a wider or unsigned type.
    for (int i = 0; i < 100; ++i) ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Rng_Instance, FreshGeneratorsFollowTheSeedSource) {
    uint32_t next = 100;
    // The source is called when a generator is built without a seed. It holds a reference to next,
    // so it must be replaced before that local goes away.
    Rng::SetSeedSource([&next] { return next++; });
    Rng a, b;  // seeds 100 and 101
    Rng::SetSeedSource([] { return 100u; });
    Rng c;  // seed 100 again
    Rng::SetSeedSource(nullptr);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 20; ++i) {
        va.push_back(a.Next(1000));
        vb.push_back(b.Next(1000));
        vc.push_back(c.Next(1000));
    }
    EXPECT_EQ(va, vc);
    EXPECT_NE(va, vb);
    // Two constructions took 100 and 101; drawing numbers doesn't ask the source again.
    EXPECT_EQ(next, 102u);
}

TEST(Rng_Instance, BoundsAndEvenSpread) {
    Rng r(5);
    // An empty or reversed range returns its lower end, which is 0 for the form with one argument.
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-4), 0);
    EXPECT_EQ(r.Next(7, 7), 7);
    EXPECT_EQ(r.Next(9, 2), 9);
    int counts[3] = {0, 0, 0};
    int trues = 0;
    for (int i = 0; i < 30000; ++i) {
        ++counts[r.Next(3)];
        const int v = r.Next(-10, -7);
        ASSERT_GE(v, -10);
        ASSERT_LT(v, -7);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        trues += r.NextBool();
    }
    // 30000 draws over three values average 10000 each with a standard deviation near 82, so 400
    // is generous. The fixed seed makes the outcome repeatable.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    EXPECT_NEAR(trues, 15000, 500);
}

}  // namespace
