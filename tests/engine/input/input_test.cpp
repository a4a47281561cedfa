/*
 * Scripts touches, mouse and key changes through Input's static calls, advances the engine frame
 * by frame with Step(), and checks what a game would read in each frame. Scripted changes are
 * queued and take effect in the input phase of the next frame, so a test sets up changes, steps,
 * then reads. The queue keeps its order: a change that would hide a phase or a button edge waits
 * for a later frame, together with what follows it. Input's state is shared by its static calls
 * but belongs to the running engine, and the last tests check that it ends with it.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Input;
using eng::TouchPhase;
using eng::Vec2;

class InputTest : public testsupport::EngineTest {
protected:
    // Returns the single touch of this frame. A different count is recorded as a failure but does
    // not stop the test; with no touch, GetTouch then gives a default one.
    eng::Touch Only() {
        EXPECT_EQ(Input::TouchCount(), 1);
        return Input::GetTouch(0);
    }
};

TEST_F(InputTest, TouchGoesThroughEveryPhaseOneFrameAtATime) {
    Input::PressTouch(3, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "scripted input waits for the next input phase";
    Step();
    eng::Touch t = Only();
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vec2{100, 200}));
    EXPECT_EQ(t.deltaPosition, (Vec2{0, 0}));

    // Two moves in one frame count as one change measured from the last frame's position: from
    // (100, 200) to (115, 190) is (15, -10), and the stop at (110, 195) is not seen.
    Input::MoveTouch(3, {110, 195});
    Input::MoveTouch(3, {115, 190});
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, (Vec2{115, 190}));
    EXPECT_EQ(t.deltaPosition, (Vec2{15, -10})) << "moves within one frame add up";

    // Nothing was scripted for this frame, so the finger, still down, turns Stationary and its
    // delta returns to zero.
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, (Vec2{0, 0}));

    Input::ReleaseTouch(3);
    Step();
    // A lifted finger stays in the list for one more frame, so that a game can see it end; it is
    // gone in the frame after.
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    // The press and the move merge into the first frame, as a new touch has no earlier position to
    // move from. The release would hide Began if it were applied too, so it is held back for the
    // second frame.
    Input::PressTouch(0, {10, 10});
    Input::MoveTouch(0, {20, 10});
    Input::ReleaseTouch(0);
    Step();
    eng::Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vec2{20, 10})) << "a move in the first frame only places the touch";
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameKeepsTheOrder) {
    Input::PressTouch(0, {10, 10});
    Step();
    Input::ReleaseTouch(0);
    // The same finger cannot be Ended and Began in one frame. The new press stays queued behind
    // the release and shows one frame later, at its own position.
    Input::PressTouch(0, {50, 50});
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Step();
    eng::Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vec2{50, 50}));
}

TEST_F(InputTest, CancelledTouchLastsOneFrame) {
    Input::PressTouch(1, {0, 0});
    Step();
    // Like Ended, Canceled is shown for one frame before the touch leaves the list.
    Input::CancelTouch(1);
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, SeveralFingersAreListedInPressOrder) {
    // The finger numbers are deliberately in falling order, so a list sorted by finger would fail
    // here.
    Input::PressTouch(7, {1, 1});
    Input::PressTouch(2, {2, 2});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::ReleaseTouch(7);
    Input::MoveTouch(2, {5, 2});
    Step();
    // The ended finger keeps index 0 during its last frame, so finger 2 moves up to index 0 a
    // frame later. An index is therefore good for one frame; fingerId is what identifies a touch
    // across frames.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsTracked) {
    Input::SetMultiTouchEnabled(false);
    // This finger is dropped because another one is already being tracked, not because of its
    // number: at the end of the test the same finger 1 is accepted.
    Input::PressTouch(0, {1, 1});
    Input::PressTouch(1, {2, 2});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    Input::MoveTouch(1, {9, 9});  // the dropped finger's changes are ignored silently
    Input::ReleaseTouch(1);
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    Input::ReleaseTouch(0);
    // Two frames are needed: the first shows finger 0 as Ended, the second takes it off the list.
    Step();
    Step();
    Input::PressTouch(1, {3, 3});  // once the first lifted, another finger is tracked
    Step();
    EXPECT_EQ(Only().fingerId, 1);
}

TEST_F(InputTest, ChangesOfFingersThatAreNotDownAreIgnoredWithAWarning) {
    eng::LogCapture log;
    Input::MoveTouch(4, {1, 1});
    Input::ReleaseTouch(4);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // One warning for the move and one for the release. Finger 4 was not pressed at all, unlike a
    // finger dropped by the multi-touch setting, whose changes pass silently.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReturnsADefaultTouch) {
    eng::LogCapture log;
    eng::Touch t = Input::GetTouch(0);
    // With no touch down even index 0 is out of range. The returned touch also has finger number
    // 0, so callers must compare against TouchCount() and not inspect the result.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("out of range", eng::LogLevel::Error));
}

TEST_F(InputTest, MouseButtonDownHeldUpFrameByFrame) {
    // What the three button queries should answer in one frame. `down` and `up` mark the frame of
    // a change, while `held` lasts from the press until the release.
    struct Frame {
        bool down, held, up;
    };
    Input::SetMousePosition({30, 40});
    Input::SetMouseButton(0, true);
    Step();
    auto expect = [](Frame f, const char* when) {
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << when;
        EXPECT_EQ(Input::GetMouseButton(0), f.held) << when;
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up) << when;
    };
    // In the frame of the press, down and held are both true; in the frame of the release, held is
    // already false.
    expect({true, true, false}, "press frame");
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "other buttons stay up";
    Step();
    expect({false, true, false}, "held frame");
    Input::SetMouseButton(0, false);
    Step();
    expect({false, false, true}, "release frame");
    Step();
    expect({false, false, false}, "after release");

    // A click inside one frame is still a down frame followed by an up frame.
    Input::SetMouseButton(0, true);
    // The release waits one frame, otherwise the press would be undone before a game could read
    // it.
    Input::SetMouseButton(0, false);
    Step();
    expect({true, true, false}, "click, first frame");
    Step();
    expect({false, false, true}, "click, second frame");
}

TEST_F(InputTest, TheBackKeyGoesDownHeldAndUpOneFrameAtATime) {
    using eng::KeyCode;
    // Reads the three key queries of the current frame, in the same pattern as for a mouse button.
    auto expect = [](bool down, bool held, bool up, const char* when) {
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), down) << when;
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), held) << when;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), up) << when;
    };
    // A tap of the key inside one frame, as a fast key press between two frames gives it.
    Input::SetKey(KeyCode::Escape, true);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "scripted input waits for the next input phase";
    Step();
    expect(true, true, false, "down frame");
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "keys are not mouse buttons";
    Step();
    expect(false, false, true, "up frame");
    Step();
    expect(false, false, false, "after");

    eng::LogCapture log;
    Input::SetKey(static_cast<KeyCode>(7), true);
    // An unknown key is refused at the call itself, so the warning is there without a Step().
    EXPECT_TRUE(log.Contains("unknown", eng::LogLevel::Warning));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(7)));
}

TEST_F(InputTest, MousePositionFollowsTheButtonChangesItWasScriptedWith) {
    // Queued in order are move, press, release, move. The release has to wait for the second
    // frame, and the move behind it waits too; applying it early would place the press at (2, 2).
    Input::SetMousePosition({1, 1});
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    Input::SetMousePosition({2, 2});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{1, 1})) << "the later move waits with the release";
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{2, 2}));
}

TEST_F(InputTest, ScrollDeltaAddsUpForOneFrame) {
    Input::Scroll({0, 1});
    Input::Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0, 3}));
    // The sum 1 + 2 = 3 belongs to one frame; without new scrolling the next one reads zero.
    Step();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0, 0}));
}

TEST_F(InputTest, OutOfRangeButtonsAreIgnored) {
    eng::LogCapture log;
    // The button count itself is the first index past the valid range, and -1 lies just below it.
    Input::SetMouseButton(Input::kMouseButtons, true);
    Input::SetMouseButton(-1, true);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::kMouseButtons));
    // Counted after the reads above: the two warnings come from the two setters, and asking for a
    // bad button quietly gives false.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
}

TEST_F(InputTest, StateDiesWithTheEngine) {
    Input::SetMultiTouchEnabled(false);
    Input::PressTouch(0, {1, 1});
    Input::SetMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);

    // The old engine has to be gone before the new one is built. A plain assignment would
    // construct the new one first, so both would exist for a moment.
    engine_.reset();
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(options));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The setting made on the old engine is gone as well, and the default is on.
    EXPECT_TRUE(Input::MultiTouchEnabled());
    Input::PressTouch(5, {2, 2});
    engine_->StepFrame();
    EXPECT_EQ(Only().fingerId, 5) << "the new engine samples input";
}

TEST_F(InputTest, MobileFlagComesFromTheApplication) {
    eng::Application::SetIsMobilePlatform(true);
    EXPECT_TRUE(Input::IsMobilePlatform());
    eng::Application::SetIsMobilePlatform(false);
    EXPECT_FALSE(Input::IsMobilePlatform());
}

}  // namespace
