// Each engine opens a fresh service world: what one engine's services were told is gone in the
// next engine, and the world before an engine is current again once it goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/bridges/android.hpp"
#include "engine/core/service_world.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sdk/desktop_analytics.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "engine/sdk/services.hpp"

namespace {

// One service's row. `changed` must be false in a new world and true once `change` has run in the
// current one; both act on whichever world is current when they are called.
struct ServiceCase {
    const char* service;
    std::function<void()> change;  // run inside an engine
    std::function<bool()> changed;
};

// Both loops below run over this table, so a new row gets both checks. Pick a value that differs
// from the service's default, or the checks for a fresh engine fail.
const ServiceCase kServices[] = {
    {"input", [] { eng::Input::SetMultiTouchEnabled(false); }, [] { return !eng::Input::MultiTouchEnabled(); }},
    {"screen", [] { eng::Screen::SetSize(640, 480); }, [] { return eng::Screen::Width() == 640; }},
    {"application", [] { eng::Application::Quit(3); }, [] { return eng::Application::QuitRequested(); }},
    {"device", [] { eng::Device::SetModel("Test Model"); }, [] { return eng::Device::Model() == "Test Model"; }},
    {"preferences", [] { eng::Prefs::SetInt("kept", 1); }, [] { return eng::Prefs::HasKey("kept"); }},
    {"resources", [] { eng::Resources::RegisterTemplate("Test/Template", [] { return eng::Node::CreateDetached("T"); }); },
     [] { return eng::Resources::HasTemplate("Test/Template"); }},
    {"sprites",
     [] {
         eng::SpriteDesc square;
         square.width = square.height = 10;
         eng::Sprites::Register("Test/Sprite", square);
     },
     [] { return eng::Resources::Load<eng::Sprite>("Test/Sprite") != nullptr; }},
    {"audio clips", [] { eng::AudioClips::Register("Test/Clip", 1.5); },
     [] { return eng::Resources::Load<eng::AudioClip>("Test/Clip") != nullptr; }},
    {"audio device", [] { eng::Audio::Record(); },
     [] { return dynamic_cast<eng::RecordingAudioDevice*>(&eng::Audio::Device()) != nullptr; }},
    {"start-up hooks", [] { eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "test", [] {}); },
     [] { return !eng::StartupHooks::Names(eng::StartupPhase::BeforeSplash).empty(); }},
    {"android bridge",
     [] {
         eng::bridges::AndroidSetup phone;
         phone.hasActivity = true;
         eng::bridges::Android::Install(phone);
     },
     [] {
         // The bridge reports a missing activity by throwing, so the exception is turned into
         // false here; any normal return counts as changed.
         try {
             eng::bridges::Android::CurrentActivity();
             return true;
         } catch (const eng::bridges::BridgeError&) {
             return false;
         }
     }},
    {"wall clock source", [] { eng::WallClock::SetSource([] { return int64_t{5}; }); },
     [] { return eng::WallClock::UtcTicks() == 5; }},
    {"wall clock zone", [] { eng::WallClock::SetZoneOffset(eng::TimeSpan(7, 0, 0)); },
     [] { return eng::WallClock::ZoneOffset() == eng::TimeSpan(7, 0, 0); }},
    {"sdk services", [] { eng::sdk::Services::SetAnalytics(std::make_shared<eng::sdk::FakeAnalytics>()); },
     [] { return dynamic_cast<eng::sdk::DesktopAnalytics*>(eng::sdk::Services::GetAnalytics().get()) == nullptr; }},
};

// Builds an engine on a manual clock. That clock also feeds the wall clock in the engine's world,
// so the wall clock source row tells its own value, 5 ticks, apart from the clock the engine
// brings.
std::unique_ptr<eng::Engine> HeadlessEngine() {
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    return std::make_unique<eng::Engine>(std::move(options));
}

TEST(FreshEngine, WhatOneEngineSetIsGoneInTheNext) {
    for (const ServiceCase& c : kServices) {
        SCOPED_TRACE(c.service);
        auto first = HeadlessEngine();
        c.change();
        // Steps one frame between the change and the check, so the change must also survive a
        // frame of its own engine.
        first->StepFrame(1.0 / 60);
        EXPECT_TRUE(c.changed()) << "the change shows while its engine lives";
        // The first engine must be gone before the next is built. With both alive the worlds would
        // nest, and the check would no longer show what remains after an engine ends.
        first.reset();
        auto next = HeadlessEngine();
        EXPECT_FALSE(c.changed());
    }
}

TEST(FreshEngine, TheWorldBeforeAnEngineIsCurrentAgainWhenItGoes) {
    for (const ServiceCase& c : kServices) {
        SCOPED_TRACE(c.service);
        eng::ServiceWorld::Scope outer;  // stands for the process default, kept clean
        // No engine is alive here, so the change lands in `outer`.
        c.change();
        {
            auto engine = HeadlessEngine();
            // The engine's own world hides the outer one, so the change must not be visible
            // although it is still stored there.
            EXPECT_FALSE(c.changed()) << "an engine starts afresh";
        }
        EXPECT_TRUE(c.changed()) << "the outer world kept its state";
    }
}

TEST(FreshEngine, TheManualClockDrivesTheWallClockOnlyWhileItsEngineLives) {
    eng::ServiceWorld::Scope outer;
    // Read with no engine and no source set, so this is system time and serves as the lower bound
    // for the last check.
    const int64_t before = eng::WallClock::UtcTicks();
    {
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>(int64_t{1000});
        eng::Engine engine(std::move(options));
        // The manual clock was started at 1000 ticks, and the wall clock must report exactly that
        // inside the engine's world.
        EXPECT_EQ(eng::WallClock::UtcTicks(), 1000);
    }
    // A leftover manual clock would still give 1000, far below `before`. The comparison allows
    // equality because both readings may fall on the same tick.
    EXPECT_GE(eng::WallClock::UtcTicks(), before) << "the system clock again, not the gone manual clock";
}

}  // namespace
