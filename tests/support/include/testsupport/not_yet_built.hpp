#pragma once
// Checks on the pending-body marker, which logs once per process for each name: at most once in
// any run, and exactly once when the case runs alone (as ctest runs every case).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace testsupport {

inline void ExpectMarkedOnce(const eng::LogCapture& log, const std::string& what) {
    const std::vector<std::string> errors = log.Texts(eng::LogLevel::Error);
    const auto count = std::count(errors.begin(), errors.end(), "NOT_YET_BUILT: " + what);
    EXPECT_LE(count, 1) << what;
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
        EXPECT_EQ(count, 1) << what;
    }
}

}  // namespace testsupport
