// Tweens stepped frame by frame on a fresh engine: timing, clocks, loops, options, control,
// targets and the frame they run in.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/tweening.hpp"
#include "testsupport/engine_fixture.hpp"
#include "testsupport/raises.hpp"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
namespace Tweens = eng::Tweens;

// Tweens a single float and counts the setter calls, so tests can tell "no longer written" from
// "written with the same value". FloatTo sets no ease, so tests that check values in flight choose
// one themselves.
class TweenTest : public testsupport::EngineTest {
protected:
    float v = 0;
    int sets = 0;
    Tween FloatTo(float end, float duration) {
        return Tweens::To<float>([this] { return v; }, [this](float x) { v = x; ++sets; }, end, duration);
    }
};

// Steps of 1/8 s: exact in binary, so times add up without rounding.
constexpr double kStep = 0.125;

TEST_F(TweenTest, ReachesTheExactEndAndCompletesAfterSettingIt) {
    v = 0.1f;
    float seenAtComplete = -1;
    // The way is 0.2 long over four steps, so v is 0.1 + 0.2 / 4 = 0.15 after one step and 0.25
    // after three. The end is compared exactly: the tween has to deliver 0.3f itself, not an
    // interpolated value that is off by a rounding error.
    Tween t = FloatTo(0.3f, 0.5f).SetEase(Ease::Linear);
    // Records v from inside the callback, which shows that the end value is written before
    // OnComplete runs.
    t.OnComplete([&] { seenAtComplete = v; });
    Step(kStep);
    EXPECT_NEAR(v, 0.15f, 1e-6f);
    Steps(2, kStep);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    EXPECT_TRUE(t.IsPlaying());
    Step(kStep);
    EXPECT_EQ(v, 0.3f);
    EXPECT_EQ(seenAtComplete, 0.3f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());  // auto-kill
    const int after = sets;
    Steps(3, kStep);
    EXPECT_EQ(sets, after);
}

TEST_F(TweenTest, WithoutAnEaseRunsOutQuad) {
    FloatTo(1, 1);
    // Half the time on OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear run would give 0.5.
    Steps(4, kStep);
    EXPECT_NEAR(v, 0.75f, 1e-6f);
}

TEST_F(TweenTest, CallbacksRunInOrderWithOnUpdateAfterEveryStep) {
    std::vector<std::string> log;
    // The ease comes last in the chain and still shapes the first step, so options can be set in
    // any place before the tween starts. The logged 0.5 and 1 show that OnUpdate runs after the
    // setter.
    FloatTo(1, 0.25f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update " + std::to_string(v)); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); })
        .SetEase(Ease::Linear);
    Steps(3, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update 0.500000", "update 1.000000", "complete", "kill"}));
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZeroAndScaledOnesWait) {
    float scaled = 0, real = 0;
    Tweens::To<float>([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 0.5f);
    // SetUpdate(true) puts both the delay and the run on real time: 0.25 + 0.5 = 0.75 s, which is
    // six steps at any time scale.
    Tweens::To<float>([&] { return real; }, [&](float x) { real = x; }, 1, 0.5f).SetUpdate(true).SetDelay(0.25f);
    eng::Time::SetTimeScale(0);
    Steps(2, kStep);
    EXPECT_EQ(real, 0.0f);  // still in its real-time delay
    Steps(4, kStep);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
    // The scaled tween has not moved so far. Two steps at scale 2 give it 2 * 0.125 * 2 = 0.5 s,
    // exactly its duration.
    eng::Time::SetTimeScale(2);
    Steps(2, kStep);
    EXPECT_EQ(scaled, 1.0f);  // 0.25 s of frames at double speed
}

TEST_F(TweenTest, TheSpeedFactorScalesTheTweensOwnClock) {
    // Four steps pass 0.5 s of frame time, of which the tween sees half. Elapsed counts on the
    // tween's own clock as well, hence 0.25 and not 0.5.
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetTimeScale(0.5f);
    Steps(4, kStep);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-6f);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenItStarts) {
    // Two pulses made together: the second starts where the first ends.
    v = 1;
    FloatTo(1.2f, 0.25f).SetEase(Ease::Linear);
    // Made while v is 1. If the start were read here, the tween would run from 1 to 1 and pull v
    // back at once; instead v reaches 1.2 and is at 1.1 halfway down.
    FloatTo(1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
    Steps(2, kStep);
    EXPECT_EQ(v, 1.2f);
    Step(kStep);
    EXPECT_NEAR(v, 1.1f, 1e-6f);
    Step(kStep);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsInTheFirstStep) {
    FloatTo(1, 1).SetEase(Ease::Linear).SetDelay(0.0625f);
    Step(kStep);
    // The step is 0.125 s and the delay uses up 0.0625 of it. The remaining 0.0625 s moves the
    // tween in the same frame, so a delay does not round up to whole frames.
    EXPECT_NEAR(v, 0.0625f, 1e-6f);
}

struct LoopCase {
    const char* name;
    // -1 repeats without end.
    int loops;
    LoopType type;
    double seconds;  // played so far, each loop 1 s
    float expected;
};

TEST_F(TweenTest, LoopsPlayAsTheirTypeSays) {
    // A yoyo plays each second lap backwards: at 1.25 s it is 0.25 into the way back, so 0.75, and
    // at 5.25 s five laps are done and the sixth runs back, again 0.75. Incremental adds the full
    // distance for each finished lap: 2 + 0.5 = 2.5. Cases with more seconds than loops check that
    // the final value holds.
    const LoopCase cases[] = {
        {"restart mid second loop", 2, LoopType::Restart, 1.5, 0.5f},
        {"restart done", 2, LoopType::Restart, 2.5, 1.0f},
        {"yoyo on the way back", 2, LoopType::Yoyo, 1.25, 0.75f},
        {"yoyo even count ends at the start", 2, LoopType::Yoyo, 2.5, 0.0f},
        {"yoyo odd count ends at the end", 3, LoopType::Yoyo, 3.5, 1.0f},
        {"incremental keeps climbing", 3, LoopType::Incremental, 2.5, 2.5f},
        {"incremental done", 3, LoopType::Incremental, 4.0, 3.0f},
        {"endless yoyo", -1, LoopType::Yoyo, 5.25, 0.75f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        v = 0;
        Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // The played times are all multiples of 0.25, so the slices hit them exactly.
        engine().RunFor(c.seconds, 0.25);
        EXPECT_NEAR(v, c.expected, 1e-5f);
        // Tweens that are still running here, such as the endless one, would go on writing v
        // during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, EndlessLoopsCountLapsUntilKilled) {
    Tween t = FloatTo(1, 0.25f).SetLoops(-1);
    // Nine steps make 1.125 s, or 4.5 laps of 0.25 s, so four laps are complete and the fifth is
    // halfway.
    Steps(9, kStep);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 4);
    EXPECT_EQ(t.Duration(), -1.0f);
    // An endless tween has no last lap to jump to, so Complete goes to the end of the current one
    // and the tween then ends as usual.
    t.Complete();  // ends its current lap
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    v = 50;
    // The end is read as an offset: 50 + 200 = 250. Each part of this test runs its tween to the
    // end before v is set again, so no two of them write v together.
    FloatTo(200, 0.25f).SetRelative();
    Steps(2, kStep);
    EXPECT_EQ(v, 250.0f);

    v = 10;
    // Without an argument, From swaps the ends: the given 0 becomes the start and the current 10
    // the end. The jump happens within the call, so no frame shows the old value.
    Tween from = FloatTo(0, 0.25f).From();  // plays 0 -> 10, jumping to 0 at once
    EXPECT_EQ(v, 0.0f);
    Steps(2, kStep);
    EXPECT_EQ(v, 10.0f);

    v = 0;
    // With a value, From replaces only the start. The end stays 1.
    FloatTo(1, 0.25f).From(0.6f);
    EXPECT_EQ(v, 0.6f);
    Steps(2, kStep);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, FromAValueOfAnotherTypeIsRefused) {
    eng::LogCapture log;
    v = 5;
    // A refused From leaves v alone and only warns.
    FloatTo(1, 0.25f).From(eng::Vec2(1, 2));
    EXPECT_EQ(v, 5.0f);
    EXPECT_TRUE(log.Contains("cannot start from a value of that type", eng::LogLevel::Warning));
    FloatTo(1, 0.25f).From(3);  // an int converts
    EXPECT_EQ(v, 3.0f);
}

TEST_F(TweenTest, ValueTypes) {
    int i = 0;
    Tweens::To<int>([&] { return i; }, [&](int x) { i = x; }, 10, 1).SetEase(Ease::Linear);
    eng::Color c = eng::Color::Clear();
    Tweens::To<eng::Color>([&] { return c; }, [&](eng::Color x) { c = x; }, eng::Color(1, 0.5f, 0, 1), 1)
        .SetEase(Ease::Linear);
    eng::Vec2 p;
    Tweens::To<eng::Vec2>([&] { return p; }, [&](eng::Vec2 x) { p = x; }, eng::Vec2(4, -8), 1).SetEase(Ease::OutBack);
    // At a quarter of the way the colour channels stand at a quarter of their targets: green 0.5 /
    // 4 = 0.125, alpha 1 / 4 = 0.25.
    Steps(2, kStep);
    EXPECT_EQ(i, 2);  // 2.5 rounds half to even
    EXPECT_NEAR(c.g, 0.125f, 1e-6f);
    EXPECT_NEAR(c.a, 0.25f, 1e-6f);
    Steps(4, kStep);
    EXPECT_GT(p.x, 4.0f);  // OutBack overshoots and is not clamped
    Steps(2, kStep);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(c, eng::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(p, eng::Vec2(4, -8));
}

TEST_F(TweenTest, ACurveEaseIsStretchedOverTheTween) {
    // Keys at 0 and 2 with flat tangents: the tween samples the curve at 2 * progress.
    FloatTo(10, 1).SetEase(eng::AnimationCurve::EaseInOut(0, 0, 2, 1));
    // At progress 0.25 the curve is read at time 0.5. Within its span of 2 that is t = 0.25, where
    // 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625, times 10.
    Steps(2, kStep);
    EXPECT_NEAR(v, 1.5625f, 1e-5f);  // 10 * h01(0.25)
    Steps(6, kStep);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenTest, PreparedTweensRestartPauseAndPlay) {
    v = 0;
    // Without auto-kill the tween survives its end and the same handle can be played again. With
    // it, completing would leave a dead handle.
    Tween t = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f);
    t.Restart();  // before it ever started: waits its delay, reads the start when it starts
    t.Pause();
    // Pausing holds the delay too. Otherwise these 0.5 s would use it up, and the three steps
    // after Play would carry v beyond 0.25.
    Steps(4, kStep);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());

    t.Play();
    Steps(3, kStep);  // 0.25 delay, then 0.125
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    t.Pause();
    Steps(2, kStep);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    t.Play();
    Steps(3, kStep);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept for another run

    t.Play();  // a completed tween stays complete
    Step(kStep);
    EXPECT_TRUE(t.IsComplete());

    int completions = 0;
    // Added after the first run has completed, so it counts only what follows.
    t.OnComplete([&] { ++completions; });
    // The second run needs no new tween: v goes back to 0 within the call, and with the delay
    // skipped two steps reach 0.25 / 0.5 = 0.5.
    t.Restart(false);  // back to the start at once, no delay this time
    EXPECT_EQ(v, 0.0f);
    Steps(2, kStep);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    // Rewind also goes back to the start at once but leaves the tween paused, so Play is needed to
    // move it again.
    t.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Six steps make 0.75 s, enough for the 0.5 s run even with the 0.25 s delay before it. The
    // run that was rewound halfway does not count as a completion.
    Steps(6, kStep);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKills) {
    std::vector<std::string> log;
    Tween t = FloatTo(7, 10)
                  .SetDelay(3)
                  .OnStart([&] { log.push_back("start"); })
                  .OnComplete([&] { log.push_back("complete " + std::to_string(v)); })
                  .OnKill([&] { log.push_back("kill"); });
    // Called before a single frame has run and with 3 s of delay to go. OnStart still runs first,
    // so code that pairs it with OnComplete or OnKill sees the full order.
    t.Complete();
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete 7.000000", "kill"}));
    EXPECT_FALSE(t.IsActive());
    t.Complete();  // no second run
    // The handle is dead by now, so even Kill with completion runs nothing, and the log keeps its
    // three entries.
    t.Kill(true);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, ACompletionCallbackCanChainTheNextTweenWhichStartsNextFrame) {
    Tween second;
    // Making a tween inside a callback adds to the set of tweens while a frame is being stepped.
    // The new one waits for the next frame, then takes v from 1 to 3 in two steps and stands at 2
    // after the first.
    FloatTo(1, 0.125f).SetEase(Ease::Linear).OnComplete([&] { second = FloatTo(3, 0.25f).SetEase(Ease::Linear); });
    Step(kStep);
    EXPECT_EQ(v, 1.0f);  // the new tween did not move in the frame it was made
    EXPECT_TRUE(second.IsActive());
    Step(kStep);
    EXPECT_EQ(v, 2.0f);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheOthersGoOn) {
    eng::LogCapture log;
    float other = 0;
    FloatTo(1, 0.125f).OnComplete([] { throw std::runtime_error("boom"); });
    // Made after the throwing tween and ending in the same frame, so it shows that the exception
    // does not cut the frame short for the others.
    Tweens::To<float>([&] { return other; }, [&](float x) { other = x; }, 1, 0.125f);
    Step(kStep);
    EXPECT_TRUE(log.Contains("OnComplete callback threw: boom", eng::LogLevel::Error));
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, AnythingACallbackThrowsIsLoggedWithItsNameAndTheTweenStillEnds) {
    // One row for each callback slot. The function hides which setter is called, so one loop body
    // can test every slot with every kind of throw.
    struct Case {
        const char* name;
        std::function<void(Tween&, const std::function<void()>&)> attach;
        // The beginning of the expected message. Its trailing space matters, because "callback"
        // and the text of the raise are appended directly.
        const char* logged;
    };
    const Case cases[] = {
        {"OnStart", [](Tween& t, const std::function<void()>& f) { t.OnStart(f); }, "Tween OnStart "},
        {"OnUpdate", [](Tween& t, const std::function<void()>& f) { t.OnUpdate(f); }, "Tween OnUpdate "},
        {"OnComplete", [](Tween& t, const std::function<void()>& f) { t.OnComplete(f); }, "Tween OnComplete "},
        {"OnKill", [](Tween& t, const std::function<void()>& f) { t.OnKill(f); }, "Tween OnKill "},
    };
    for (const auto& tc : cases)
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(tc.name) + ", " + raise.name);
            v = 0;
            eng::LogCapture log;
            bool nextRan = false;
            Tween t = FloatTo(1, 0.125f);
            tc.attach(t, raise.fn);
            float other = 0;
            // A second tween, made later, has to run through to its OnKill in spite of the throw.
            Tweens::To<float>([&] { return other; }, [&](float x) { other = x; }, 1, 0.125f).OnKill([&] {
                nextRan = true;
            });
            EXPECT_NO_THROW(Steps(2, kStep));
            // A throw in OnStart or OnUpdate must not stop the tween halfway: v still reaches its
            // end.
            EXPECT_EQ(v, 1.0f);
            EXPECT_TRUE(nextRan);
            EXPECT_TRUE(log.Contains(std::string(tc.logged) + "callback" + raise.logged, eng::LogLevel::Error));
        }
    for (const auto& raise : testsupport::kRaises) {
        SCOPED_TRACE(std::string("sequence callback, ") + raise.name);
        eng::LogCapture log;
        bool nextRan = false;
        // The throwing call sits at 0 and the other at 0.125 s, so nextRan shows that the timeline
        // goes on beyond the failed callback.
        Tweens::NewSequence().AppendCallback(raise.fn).AppendInterval(0.125f).AppendCallback([&] { nextRan = true; });
        EXPECT_NO_THROW(Steps(3, kStep));
        EXPECT_TRUE(nextRan);
        EXPECT_TRUE(log.Contains(std::string("Tween sequence callback") + raise.logged, eng::LogLevel::Error));
    }
}

TEST_F(TweenTest, ZeroDurationFinishesInItsFirstStep) {
    bool done = false;
    // Making the tween writes nothing, even with no time to play. The value and OnComplete both
    // come with the first step, so callbacks can still be attached after the call.
    FloatTo(4, 0).OnComplete([&] { done = true; });
    EXPECT_EQ(v, 0.0f);
    Step(kStep);
    EXPECT_EQ(v, 4.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, EmptyGetterOrSetterMakesNoTween) {
    eng::LogCapture log;
    Tween t = Tweens::To<float>(nullptr, [](float) {}, 1, 1);
    EXPECT_FALSE(t.IsActive());
    // Setters on an empty handle return a handle that can be chained further, so a failed creation
    // needs no check before its options are set.
    t.SetEase(Ease::Linear).Pause();  // a handle to nothing ignores everything
    EXPECT_TRUE(log.Contains("empty getter or setter", eng::LogLevel::Warning));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A plain TEST without the engine fixture, so no engine exists when To is called. The refusal is
// logged as an error, and Kill simply reports 0.
TEST(TweenWithoutEngine, IsRefusedWithAnError) {
    eng::LogCapture log;
    float x = 0;
    Tween t = Tweens::To<float>([&] { return x; }, [&](float y) { x = y; }, 1, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("no engine", eng::LogLevel::Error));
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST(TweenEngineLifetime, TweensGoWithTheirEngineAndANewEngineStartsEmpty) {
    float x = 0;
    bool called = false;
    // Declared outside the block so that the handle outlives the engine. Asking it for its state
    // afterwards has to work and give false.
    Tween t;
    {
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        eng::Engine engine(std::move(options));
        t = Tweens::To<float>([&] { return x; }, [&](float y) { x = y; }, 1, 1).OnKill([&] { called = true; });
        engine.StepFrame(0.25);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    EXPECT_FALSE(t.IsActive());
    // Tearing down the engine drops its tweens without calling OnKill, so callbacks cannot run
    // into objects that are already going away.
    EXPECT_FALSE(called);
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    const float before = x;
    // Two seconds, more than the 0.75 s the old tween had left. Had it moved over to the new
    // engine, x would change.
    engine.RunFrames(8, 0.25);
    EXPECT_EQ(x, before);
}

// Records what the tweened value was when Update and LateUpdate saw it.
class PhaseProbe : public eng::Component {
public:
    // Read in every Update and LateUpdate without a null check, so it has to be set before the
    // first step after the component is added.
    const float* value = nullptr;
    std::vector<float> inUpdate, inLate;

protected:
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLate.push_back(*value); }
};

TEST_F(TweenTest, TweensStepAfterUpdateAndBeforeLateUpdate) {
    auto* probe = eng::Node::Create("probe")->AddComponent<PhaseProbe>();
    probe->value = &v;
    Step(kStep);  // the probe starts
    // Made only after the probe has started, so exactly one tween step falls in the frame under
    // test. In that frame Update still sees 0 and LateUpdate already sees 0.125 / 0.25 = 0.5, so
    // code in LateUpdate can follow tweened values without lagging a frame.
    FloatTo(1, 0.25f).SetEase(Ease::Linear);
    Step(kStep);
    EXPECT_EQ(probe->inUpdate.back(), 0.0f);
    EXPECT_EQ(probe->inLate.back(), 0.5f);
}

}  // namespace
