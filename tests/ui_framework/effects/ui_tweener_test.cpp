/*
 * Checks the common base of the tweeners through a probe that records what reaches OnUpdate. Each
 * step moves a factor between 0 and 1 by the elapsed time; the style decides whether it stops,
 * wraps or reflects at the ends. Sample then shapes the factor by the easing method and after that
 * by the curve. When a tween that runs once goes past its end it is clamped, disabled and its
 * callbacks run, with `current` naming it meanwhile. The first step after enabling counts no time
 * and starts the delay, which the frame counts in these tests depend on.
 */
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/time.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"

namespace {

// Records what the base hands to OnUpdate.
class Probe : public UITweener {
public:
    // -1 lies outside the range of the factor, so it shows that OnUpdate has not been called yet.
    float last = -1;
    bool lastFinished = false;
    // Counts samples marked as finished, which is not the same as callback runs: one test has two
    // of the former and one of the latter.
    int finishedSamples = 0;

protected:
    void OnUpdate(float factor, bool isFinished) override {
        last = factor;
        lastFinished = isFinished;
        if (isFinished) ++finishedSamples;
    }
};

// Frames of 0.25 s keep every sum of deltas exact.
constexpr double kDt = 0.25;

// Fixture for the base class. Its frames are a quarter of a second, so with a duration of 1 each
// counted frame moves the factor by 0.25.
class Tweener : public testsupport::EngineTest {
protected:
    // The fields are set right after the component is added and before a frame runs, so the first
    // step already sees them.
    Probe* MakeProbe(float duration = 1, UITweener::Style style = UITweener::Style::Once) {
        Probe* p = eng::Node::Create("probe")->AddComponent<Probe>();
        p->duration = duration;
        p->style = style;
        return p;
    }
    void Frames(int n) { Steps(n, kDt); }
};

// Finishing needs a step past the end. The factor goes 0.25, 0.5, 0.75, 1, and only the fifth
// frame, at 1.25, is clamped back to 1 and finishes.
TEST_F(Tweener, OnceRunsForwardFromAZeroTimeStartThenFinishesDisabledWithItsCallbacks) {
    Probe* p = MakeProbe();
    int finished = 0;
    p->AddOnFinished([&] { ++finished; });
    Frames(1);  // the start step counts no time, the frame's own step counts 0.25
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(p->last, 1.0f);
    EXPECT_FALSE(p->lastFinished);  // exactly 1 is still inside
    EXPECT_TRUE(p->Enabled());
    Frames(1);
    EXPECT_TRUE(p->lastFinished);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(finished, 1);
    // A disabled tween gets no further steps, so neither the callbacks nor the finished samples
    // may increase.
    Frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(p->finishedSamples, 1);
}

// Runs two tweens side by side in a paused game, one on each clock.
TEST_F(Tweener, RealTimeRunsWhileTheTimeScaleIsZeroAndWaitsOutItsDelay) {
    eng::Time::SetTimeScale(0);
    Probe* real = MakeProbe();
    real->delay = 0.5f;
    Probe* scaled = MakeProbe();
    // Real time is the default; this one is switched to scaled time, which does not advance here.
    scaled->ignoreTimeScale = false;
    Frames(2);  // 0.5 s of real time since the start step at 0.25: still waiting
    EXPECT_FLOAT_EQ(real->last, -1.0f);
    // The start step at 0.25 s plus the delay of 0.5 s gives 0.75 s, the time of this third frame,
    // which counts its full 0.25.
    Frames(1);
    EXPECT_FLOAT_EQ(real->tweenFactor(), 0.25f);
    Frames(4);
    EXPECT_TRUE(real->lastFinished);
    EXPECT_FLOAT_EQ(scaled->tweenFactor(), 0.0f);  // scaled time stands still
    EXPECT_TRUE(scaled->Enabled());
}

// At 1.5 the ping-pong reflects to 2 - 1.5 = 0.5 and turns round, while the loop wraps to 1.5 - 1
// = 0.5 and keeps its direction. Neither ever reports a finish, so a callback on them would not
// run.
TEST_F(Tweener, PingPongReflectsAndLoopWraps) {
    Probe* pingPong = MakeProbe(1, UITweener::Style::PingPong);
    Probe* loop = MakeProbe(1, UITweener::Style::Loop);
    Frames(6);  // 1.5 s
    EXPECT_FLOAT_EQ(pingPong->tweenFactor(), 0.5f);
    EXPECT_EQ(pingPong->direction(), UITweener::Direction::Reverse);
    EXPECT_FLOAT_EQ(loop->tweenFactor(), 0.5f);
    EXPECT_EQ(loop->direction(), UITweener::Direction::Forward);
    // The reversed factor goes 0.25, 0, -0.25, and the last is reflected to 0.25.
    Frames(3);  // 2.25 s: the bounce off 0 turns forward again
    EXPECT_FLOAT_EQ(pingPong->tweenFactor(), 0.25f);
    EXPECT_EQ(pingPong->direction(), UITweener::Direction::Forward);
    EXPECT_TRUE(pingPong->Enabled());
    EXPECT_TRUE(loop->Enabled());
    EXPECT_EQ(pingPong->finishedSamples + loop->finishedSamples, 0);
}

TEST_F(Tweener, PlayReverseOnAFinishedFadeEndsOnTheStartAfterItsDelay) {
    Probe* p = MakeProbe();
    Frames(5);
    ASSERT_FALSE(p->Enabled());
    int finished = 0;
    // Added after the first finish, so the count covers the reverse run alone.
    p->AddOnFinished([&] { ++finished; });
    p->delay = 0.5f;
    p->PlayReverse();  // enables and steps at once: zero time, the delay starts now
    EXPECT_TRUE(p->Enabled());
    EXPECT_EQ(p->direction(), UITweener::Direction::Reverse);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f);  // still waiting
    // One of the five frames since PlayReverse was spent on the delay; the other four bring the
    // factor from 1 to exactly 0, which is not yet finished.
    Frames(4);
    EXPECT_FLOAT_EQ(p->last, 0.0f);
    EXPECT_FALSE(p->lastFinished);
    Frames(1);
    EXPECT_FLOAT_EQ(p->last, 0.0f);
    EXPECT_TRUE(p->lastFinished);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(finished, 1);
}

// A zero duration cannot be used to jump back to the start: even PlayReverse lands on 1 and leaves
// the direction forward.
TEST_F(Tweener, ZeroDurationFinishesOnItsFirstStepAndLandsOnTheForwardEndEvenInReverse) {
    Probe* forward = MakeProbe(0);
    Frames(1);
    EXPECT_FLOAT_EQ(forward->last, 1.0f);
    EXPECT_TRUE(forward->lastFinished);
    EXPECT_FALSE(forward->Enabled());

    // The step happens inside the call, so the results can be checked without a frame.
    forward->PlayReverse();
    EXPECT_FLOAT_EQ(forward->last, 1.0f);  // the step adds 1 whatever the direction
    EXPECT_TRUE(forward->lastFinished);
    EXPECT_EQ(forward->direction(), UITweener::Direction::Forward);
}

// Enabling is not a replay. The factor stays at 1, so the tween goes past the end on its second
// step and calls its callbacks again; to run it anew the factor has to be reset.
TEST_F(Tweener, EnablingAFinishedTweenDoesNotRewindItAndFinishesAgainOnTheNextStep) {
    Probe* p = MakeProbe();
    int finished = 0;
    p->AddOnFinished([&] { ++finished; });
    Frames(5);
    ASSERT_EQ(finished, 1);
    p->SetEnabled(true);
    Frames(1);  // the restart step counts no time: still at the end, not past it
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(p->Enabled());
    Frames(1);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f);
    EXPECT_FALSE(p->Enabled());
}

// Progress survives being disabled, the waiting time does not. The factor stays at 0.25 while the
// 0.5 s delay runs again, and then goes on to 0.5.
TEST_F(Tweener, DisablingRestartsTheDelay) {
    Probe* p = MakeProbe();
    p->delay = 0.5f;
    Frames(3);
    ASSERT_FLOAT_EQ(p->tweenFactor(), 0.25f);
    p->SetEnabled(false);
    p->SetEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.25f);  // waiting again
    Frames(1);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.5f);
}

TEST_F(Tweener, FixedStepRunsOnScaledTimeEvenWhenSetToRealTime) {
    // Half of a frame, so that a frame holds exactly two fixed steps.
    eng::Time::SetFixedDeltaTime(0.125);
    Probe* p = MakeProbe();
    p->useFixedStep = true;
    Frames(1);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.25f);  // two fixed steps
    // A paused game has no scaled time to spend, so the tween stops although ignoreTimeScale is
    // left at its default.
    eng::Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.25f);
}

// The tween's own factor multiplies the delta: 0.25 * 2 = 0.5 of a duration of 1.
TEST_F(Tweener, TimeScaleAndDurationChangesKeepTheDirection) {
    Probe* p = MakeProbe(1);
    p->timeScale = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.5f);
    // The tween is already running, so this step has no zero-time start, unlike PlayReverse on a
    // finished one.
    p->PlayReverse();  // steps at once with this frame's delta: 0.5 - 0.5
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.0f);
    // A new duration changes the size of the rate, 1 / 2, and keeps its sign; the sign is the
    // direction.
    p->duration = 2;
    EXPECT_FLOAT_EQ(p->amountPerDelta(), -0.5f);
    EXPECT_EQ(p->direction(), UITweener::Direction::Reverse);
}

// Goes through the manual controls in sequence, each acting on the state the one before has left.
TEST_F(Tweener, FinishToggleAndResetToBeginning) {
    Probe* p = MakeProbe();
    int finished = 0;
    p->AddOnFinished([&] { ++finished; });
    Frames(2);
    p->Finish();
    EXPECT_FLOAT_EQ(p->last, 1.0f);
    EXPECT_TRUE(p->lastFinished);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(finished, 0);  // Finish runs no callbacks

    // Steps at once like the other play calls, but with zero time after being disabled, so the
    // factor is still 1.
    p->Toggle();  // factor above 0: turns to reverse
    EXPECT_TRUE(p->Enabled());
    EXPECT_EQ(p->direction(), UITweener::Direction::Reverse);
    // The beginning depends on the direction: in reverse it is 1, not 0. The sample it writes is
    // not marked as finished.
    p->ResetToBeginning();
    EXPECT_FLOAT_EQ(p->tweenFactor(), 1.0f);
    EXPECT_FLOAT_EQ(p->last, 1.0f);
    EXPECT_FALSE(p->lastFinished);
    // Clamped to 0, which is also the value at which Toggle turns forward.
    p->SetTweenFactor(-3);
    EXPECT_FLOAT_EQ(p->tweenFactor(), 0.0f);
    p->Toggle();
    EXPECT_EQ(p->direction(), UITweener::Direction::Forward);
}

// ---- easing ----

struct EaseCase {
    UITweener::Method method;
    // Sharpens the ease-in, ease-out and ease-in-out cases below; the linear and bounce cases
    // leave it off.
    bool steeper;
    float in;
    float out;
};
// Prints the method as its number, so that a failing case can be told apart in the GoogleTest
// output.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "method " << static_cast<int>(c.method) << (c.steeper ? " steeper" : "") << " at " << c.in;
}

class TweenerEase : public Tweener, public ::testing::WithParamInterface<EaseCase> {};

// Calls Sample directly, so no clock is involved. The default curve has to pass the eased value on
// unchanged for these numbers to hold.
TEST_P(TweenerEase, SampleShapesTheClampedFactor) {
    const EaseCase& c = GetParam();
    Probe* p = MakeProbe();
    p->method = c.method;
    p->steeperCurves = c.steeper;
    p->Sample(c.in, false);
    EXPECT_NEAR(p->last, c.out, 1e-5f);
}

using M = UITweener::Method;
// Ease-out at 0.5 is sin 45° = 0.7071, and ease-in is what is left of 1, 0.2929. Steeper squares
// that remainder: 0.0858 for in, and 1 - 0.0858 = 0.9142 for out. Bounce-out mirrors bounce-in: 1
// - 0.30274 = 0.69726 at 0.8. Inputs of 1.5 and -0.5 are clamped to 1 and 0 first.
INSTANTIATE_TEST_SUITE_P(Methods, TweenerEase,
                         ::testing::Values(EaseCase{M::Linear, false, 0.25f, 0.25f},
                                           EaseCase{M::Linear, false, 1.5f, 1.0f},
                                           EaseCase{M::Linear, false, -0.5f, 0.0f},
                                           EaseCase{M::EaseIn, false, 0.5f, 0.2928932f},
                                           EaseCase{M::EaseIn, true, 0.5f, 0.0857864f},
                                           EaseCase{M::EaseOut, false, 0.5f, 0.7071068f},
                                           EaseCase{M::EaseOut, true, 0.5f, 0.9142136f},
                                           EaseCase{M::EaseInOut, false, 0.25f, 0.0908451f},
                                           EaseCase{M::EaseInOut, true, 0.25f, 0.0165056f},
                                           EaseCase{M::EaseInOut, true, 0.75f, 0.9834944f},
                                           EaseCase{M::BounceIn, false, 0.2f, 0.30274f},  // 7.5685 x^2
                                           EaseCase{M::BounceIn, false, 0.5f, 0.7656246f},
                                           EaseCase{M::BounceIn, false, 1.0f, 1.0f},
                                           EaseCase{M::BounceOut, false, 0.8f, 0.69726f}));

// The order matters. Easing first gives 0.7071 and the halving curve makes it 0.3536; with the
// curve first, 0.25 would be eased to about 0.3827.
TEST_F(Tweener, TheCurveShapesTheEasedValueAndAnEmptyCurveIsSkipped) {
    Probe* p = MakeProbe();
    p->method = M::EaseOut;
    p->animationCurve = eng::AnimationCurve::Linear(0, 0, 1, 0.5f);
    p->Sample(0.5f, false);
    EXPECT_NEAR(p->last, 0.5f * 0.7071068f, 1e-5f);
    // An empty curve has no keys to evaluate, so the eased value goes through as it is instead of
    // turning into 0.
    p->animationCurve = eng::AnimationCurve();
    p->Sample(0.5f, false);
    EXPECT_NEAR(p->last, 0.7071068f, 1e-5f);
}

// ---- finish callbacks ----

TEST_F(Tweener, OneShotCallbacksRunOncePersistentOnesEveryTime) {
    // A zero duration makes each step a finish, which lets this and the following tests trigger
    // callbacks with a single frame or play call.
    Probe* p = MakeProbe(0);
    std::vector<std::string> ran;
    // The last argument makes the entry one-shot: it is gone from the list after the first finish,
    // which leaves a count of 1.
    EventDelegate::Add(&p->onFinished, [&] { ran.push_back("once"); }, true);
    p->AddOnFinished([&] { ran.push_back("always"); });
    Frames(1);
    p->PlayForward();
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "always", "always"}));
    EXPECT_EQ(p->onFinished.Count(), 1u);
}

// The exception must not escape into the frame loop. The throwing entry also keeps its place in
// the list and will run again on the next finish.
TEST_F(Tweener, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    eng::LogCapture log;
    Probe* p = MakeProbe(0);
    int after = 0;
    p->AddOnFinished([] { throw std::runtime_error("boom"); });
    p->AddOnFinished([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Error));
    EXPECT_EQ(p->onFinished.Count(), 2u);
}

TEST_F(Tweener, CurrentNamesTheFinishingTweenerAndIsRestoredAfterANestedFinish) {
    Probe* a = MakeProbe(0);
    Probe* b = MakeProbe(0);
    // Keeps b out of the frame, so that it finishes only when a's callback plays it.
    b->SetEnabled(false);
    std::vector<std::string> seen;
    b->AddOnFinished([&] { seen.push_back(UITweener::current == b ? "b" : "?"); });
    a->AddOnFinished([&] {
        seen.push_back(UITweener::current == a ? "a" : "?");
        // The nested finish sets `current` to b and has to put a back afterwards, not clear it, or
        // the rest of a's callback would see none.
        b->PlayForward();  // finishes inside a's callback
        seen.push_back(UITweener::current == a ? "a" : "?");
    });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_TRUE(UITweener::current.IsAbsent());
}

// Without the guard on `current` the callback would call itself through PlayForward without end.
// The inner step still samples, hence two finished samples, but it runs no callbacks, not even the
// one just added.
TEST_F(Tweener, AFinishCallbackThatFinishesItsOwnTweenerAgainDoesNotRunTheCallbacksAgain) {
    Probe* p = MakeProbe(0);
    int runs = 0, added = 0;
    p->AddOnFinished([&] {
        ++runs;
        p->AddOnFinished([&] { ++added; });
        p->PlayForward();  // re-enters while p is current
    });
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(p->finishedSamples, 2);
    EXPECT_FALSE(p->Enabled());
}

TEST_F(Tweener, CallbacksMayChangeTheListsWhileTheyRun) {
    Probe* p = MakeProbe(0);
    std::vector<std::string> ran;
    // Filled in after the first callback is registered, so that callback captures it by reference.
    // It must be set before a finish runs, because the callback dereferences it.
    std::shared_ptr<EventDelegate> second;
    p->AddOnFinished([&] {
        ran.push_back("first");
        p->RemoveOnFinished(*second);                       // dropped from the list being run
        p->AddOnFinished([&] { ran.push_back("added"); });  // joins the fresh list
    });
    second = p->AddOnFinished([&] { ran.push_back("second"); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    ASSERT_EQ(p->onFinished.Count(), 2u);  // the added entry, then the kept persistent one
    // The second finish runs the list in its new order: the added entry, then the first one, which
    // was put back behind it.
    p->PlayForward();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added", "first"}));
}

// The list being run must not live and die with the tweener: the second callback still runs after
// the first has destroyed the node.
TEST_F(Tweener, ACallbackMayDestroyItsTweener) {
    Probe* p = MakeProbe(0);
    eng::Handle<Probe> h(p);
    int later = 0;
    p->AddOnFinished([&] { eng::DestroyImmediate(p->GetNode()); });
    p->AddOnFinished([&] { ++later; });
    Frames(1);
    // Both the handle and `current` must read as absent rather than point to the destroyed
    // tweener.
    EXPECT_TRUE(h.IsAbsent());
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(UITweener::current.IsAbsent());
}

// ---- Begin ----

TEST_F(Tweener, BeginAddsTheTweenerWhenMissingAndResetsAReusedOne) {
    // A fresh node, so this call has to add the component. The rate is 1 / 0.5 = 2 per second.
    eng::Node* node = eng::Node::Create("icon");
    TweenScale* first = UITweener::Begin<TweenScale>(node, 0.5f, 0.25f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(node->GetComponents<TweenScale>().size(), 1u);
    EXPECT_FLOAT_EQ(first->duration, 0.5f);
    EXPECT_FLOAT_EQ(first->delay, 0.25f);
    EXPECT_FLOAT_EQ(first->amountPerDelta(), 2.0f);

    // Changes settings from both groups, those that Begin resets and those it keeps, so that the
    // checks below can tell them apart.
    first->style = UITweener::Style::PingPong;
    first->method = UITweener::Method::EaseIn;
    first->ignoreTimeScale = false;
    first->animationCurve = eng::AnimationCurve::Constant(0, 1, 0.3f);
    first->AddOnFinished([] {});
    first->SetEnabled(false);
    // The template in the base only prepares the tween: with a zero duration it is still enabled,
    // with a rate of 1000. Landing at once is left to the Begin of the concrete tweener.
    TweenScale* again = UITweener::Begin<TweenScale>(node, 0);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->Enabled());
    EXPECT_EQ(again->style, UITweener::Style::Once);
    EXPECT_EQ(again->animationCurve, eng::AnimationCurve::DefaultKeyPair());
    EXPECT_TRUE(again->onFinished.Empty());
    EXPECT_FLOAT_EQ(again->delay, 0.0f);
    EXPECT_FLOAT_EQ(again->amountPerDelta(), 1000.0f);
    EXPECT_EQ(again->method, UITweener::Method::EaseIn);  // kept
    EXPECT_FALSE(again->ignoreTimeScale);                  // kept
}

// Several tweeners of one type can share a node if their groups differ. Begin looks in the default
// group, so it leaves the one in group 3 alone, adds its own, and finds that again on the next
// call.
TEST_F(Tweener, BeginSkipsTweenersOfOtherGroups) {
    eng::Node* node = eng::Node::Create("icon");
    node->AddComponent<TweenScale>()->tweenGroup = 3;
    TweenScale* added = UITweener::Begin<TweenScale>(node, 1);
    ASSERT_EQ(node->GetComponents<TweenScale>().size(), 2u);
    EXPECT_EQ(added, node->GetComponents<TweenScale>()[1]);
    EXPECT_EQ(UITweener::Begin<TweenScale>(node, 1), added);
}

TEST_F(Tweener, BeginThatCannotAddLogsAndReturnsNone) {
    eng::LogCapture log;
    eng::Node* root = eng::Node::Create("Root");
    eng::Node* child = root->CreateChild("Child");
    // The destroyed nodes can still be reached within this frame, but they no longer accept new
    // components. The logged path helps to find the caller.
    eng::Destroy(root);
    EXPECT_EQ(UITweener::Begin<TweenScale>(child, 1), nullptr);
    EXPECT_TRUE(log.Contains("Unable to add TweenScale to Root/Child", eng::LogLevel::Error));
    // A null node is answered with null as well, so callers have to check the result before using
    // it.
    EXPECT_EQ(UITweener::Begin<TweenScale>(nullptr, 1), nullptr);
}

// Two frames are half of the duration, and halfway from 2 to 4 is 3.
TEST_F(Tweener, ScaleBeginStartsFromTheCurrentValueAndAZeroDurationLandsAtOnce) {
    eng::Node* node = eng::Node::Create("icon");
    node->SetLocalScale({2, 2, 2});
    TweenScale* t = TweenScale::Begin(node, 1, {4, 4, 4});
    EXPECT_EQ(t->from, (eng::Vec3{2, 2, 2}));
    Frames(2);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 3.0f);

    // Reuses the tween that is still running, so the old flight towards 4 must not go on after the
    // jump to 1.
    TweenScale* now = TweenScale::Begin(node, 0, {1, 1, 1});
    EXPECT_EQ(node->LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_FALSE(now->Enabled());
}

}  // namespace
