#pragma once
// A headless engine on a manual clock, made fresh for each test. The engine opens a fresh service
// world, so every engine service (resources, input, screen, preferences in memory, ...) starts
// at its defaults and nothing a test set there reaches the next test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"

namespace testsupport {

/// A shared list that recording components and routines append what happened to.
using Journal = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions options;
        auto clock = std::make_unique<eng::ManualClock>();
        clock_ = clock.get();
        options.clock = std::move(clock);
        engine_ = std::make_unique<eng::Engine>(std::move(options));
    }
    void TearDown() override { engine_.reset(); }

public:
    eng::Engine& engine() { return *engine_; }
    eng::ManualClock& clock() { return *clock_; }

protected:
    /// One frame of `dt` real seconds.
    void Step(double dt = 1.0 / 60.0) { engine_->StepFrame(dt); }
    void Steps(int n, double dt = 1.0 / 60.0) { engine_->RunFrames(n, dt); }

    Journal j;  // outlives the scene, whose destroy hooks may still write to it
    std::unique_ptr<eng::Engine> engine_;
    eng::ManualClock* clock_ = nullptr;
};

}  // namespace testsupport
