// The scroll view's rubber band, on its own.

#include <gtest/gtest.h>

#include <cmath>

#include "widgets/scroll_motion.hpp"

namespace {

TEST(ScrollMotion, RubberBandStaysBoundedAndEmptyOrInvertedViewsDoNotStretch) {
    struct Case {
        float overStretch, viewSize, expected;
    };
    const Case cases[] = {
        {0.0f, 100.0f, 0.0f},
        {100.0f, 100.0f, (1.0f - 1.0f / 1.55f) * 100.0f},
        {-100.0f, 100.0f, -(1.0f - 1.0f / 1.55f) * 100.0f},
        {50.0f, 0.0f, 0.0f},
        {50.0f, -100.0f, 0.0f},                   // inverted view: no motion, no division by zero
        {-100.0f / 0.55f * 1.0f, -100.0f, 0.0f},  // the over-stretch that zeroed the old denominator
        {50.0f, NAN, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.overStretch << " in " << c.viewSize);
        const float d = eng::scrollmotion::RubberDelta(c.overStretch, c.viewSize);
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_NEAR(d, c.expected, 1e-4f);
        if (c.viewSize > 0) {
            EXPECT_LT(std::fabs(d), c.viewSize);
        }
    }
}

}  // namespace
