#pragma once
// A UI test (fresh engine, 1080 x 1920 screen) that also starts and ends with the UI
// framework's class-wide state reset.

#include "testsupport/ui_fixture.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace kittest {

class KitTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ResetUiFrameworkState();
    }
    void TearDown() override {
        UITest::TearDown();
        ResetUiFrameworkState();
    }
};

}  // namespace kittest
