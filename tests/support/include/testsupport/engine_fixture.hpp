#pragma once
// A headless engine on a manual clock, made fresh for each test. The engine opens a fresh service
// world, so every engine service (resources, input, screen, preferences in memory, ...) starts
// at its defaults and nothing a test set there reaches the next test.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
    /// Steps frames, pausing a millisecond of real time between them so that work on other
    /// threads (transfers, peers) moves on, until `done` holds; false if it did not within 10 s.
    bool StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Journal j;  // outlives the scene, whose destroy hooks may still write to it
    std::unique_ptr<eng::Engine> engine_;
    eng::ManualClock* clock_ = nullptr;
};

}  // namespace testsupport
