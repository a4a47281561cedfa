#pragma once
// A headless engine on a manual clock with an in-memory preference store, made fresh for each test.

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
        
        eng::Resources::ResetForTests();
        eng::StartupHooks::Reset();
        eng::EngineOptions options;
        auto clock = std::make_unique<eng::ManualClock>();
        clock_ = clock.get();
        options.clock = std::move(clock);
        engine_ = std::make_unique<eng::Engine>(std::move(options));
    }
    void TearDown() override {
        engine_.reset();
        eng::Resources::ResetForTests();
    }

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
