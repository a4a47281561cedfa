#pragma once
// A headless engine on a manual clock with the SDK's process-wide state reset around each test.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testsupport/engine_fixture.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vgenerics.hpp"
#include "publisher_sdk/core/vthread_service.hpp"

namespace sdktest {

/// Spins (yielding) until `done` holds or a generous limit passes; true when it held.
template <class F>
bool Eventually(F done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

/// Resets every process-wide piece of SDK state the tests touch.
inline void ResetSdk() {
    using namespace Vesmar::VesmarCore;
    VesmarMain::ResetForTests();
    VGameObj::ResetForTests();
    VGenerics::ResetForTests();
    VAction::ResetForTests();
    VThreadService::ResetForTests();
    SdkSettings::ResetForTests();
}

class SdkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ResetSdk();
        EngineTest::SetUp();
    }
    void TearDown() override {
        Vesmar::VesmarCore::VAction::Workers().WaitIdle();  // no job of this test outlives it
        EngineTest::TearDown();
        ResetSdk();
    }
};

}  // namespace sdktest
