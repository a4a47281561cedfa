#pragma once
// A headless engine on a manual clock with the SDK's process-wide state reset around each test.

#include <gtest/gtest.h>

#include "testsupport/engine_fixture.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vgenerics.hpp"

namespace sdktest {

/// Resets every process-wide piece of SDK state the tests touch.
inline void ResetSdk() {
    using namespace Vesmar::VesmarCore;
    VesmarMain::ResetForTests();
    VGameObj::ResetForTests();
    VGenerics::ResetForTests();
}

class SdkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ResetSdk();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetSdk();
    }
};

}  // namespace sdktest
