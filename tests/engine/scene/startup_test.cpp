/*
 * Checks that start-up hooks run when their phase is run, in the order they were registered within
 * it, and not again on a later run of the same phase. A hook that throws is logged and does not
 * stop the phases that follow.
 */
#include <gtest/gtest.h>

#include "engine/core/service_world.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using testsupport::Journal;

TEST(StartupHooks, PhasesRunInOrderEachHookOnce) {
    eng::ServiceWorld::Scope world;  // the hooks registered here end with it
    Journal j;
    // Registered first but written last, because its phase is run last.
    eng::StartupHooks::Register(eng::StartupPhase::AfterSceneLoad, "threads", [&] { j.push_back("after"); });
    eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "files", [&] { j.push_back("splash1"); });
    eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "device", [&] { j.push_back("splash2"); });
    // Same phase and name as the hook before it: the first registration is kept, so "dup" does not
    // show up.
    eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "device", [&] { j.push_back("dup"); });
    eng::StartupHooks::Register(eng::StartupPhase::BeforeSceneLoad, "main", [&] {
        j.push_back("scene");
        throw std::runtime_error("hook failure");  // logged, the others still run
    });
    eng::LogCapture log;
    for (auto p : {eng::StartupPhase::BeforeSplash, eng::StartupPhase::BeforeSceneLoad, eng::StartupPhase::AfterSceneLoad})
        eng::StartupHooks::Run(p);
    // BeforeSplash has already run, so this second run adds nothing to the journal.
    eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
    EXPECT_EQ(j, (Journal{"splash1", "splash2", "scene", "after"}));
    EXPECT_TRUE(log.Contains("Start-up hook 'main' threw: hook failure", eng::LogLevel::Error));
}

}  // namespace
