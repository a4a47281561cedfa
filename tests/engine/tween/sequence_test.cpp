// Sequences: layout of the timeline, chained start values, callbacks, loops and nested targets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweening.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Node;
using eng::Sequence;
using eng::Tween;
namespace Tweens = eng::Tweens;

// Exact in binary, so items placed at multiples of 0.125 s are met precisely on a step.
constexpr double kStep = 0.125;

// Two plain floats stand in for animated properties. Both helpers use a linear ease, so a value in
// flight is simply the start plus the elapsed share of the way. The lambdas capture this, so the
// tweens may not be stepped after the fixture is gone.
class SequenceTest : public testsupport::EngineTest {
protected:
    float a = 0, b = 0;
    Tween TweenA(float end, float duration) {
        return Tweens::To<float>([this] { return a; }, [this](float x) { a = x; }, end, duration).SetEase(Ease::Linear);
    }
    Tween TweenB(float end, float duration) {
        return Tweens::To<float>([this] { return b; }, [this](float x) { b = x; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendedTweensChainFromWhereTheLastOneEnded) {
    Node* n = Node::Create("pulse");
    std::vector<double> calls;
    Sequence s = Tweens::NewSequence();
    // The items run from 0 to 0.25, 0.25 to 0.5 and 0.5 to 0.75 s, with the call at 0.75. Both
    // Scale tweens are made while the node is still at 1. If the second took its start then, it
    // would run from 1 to 1; reading 1.1 at 0.375 s shows that it starts from 1.2.
    s.Append(Tweens::Scale(n, 1.2f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(n, 1.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { calls.push_back(eng::Time::TimeSinceStart()); });
    EXPECT_EQ(s.Duration(), 0.75f);
    Step(kStep);
    EXPECT_NEAR(n->LocalScale().x, 1.1f, 1e-6f);
    Steps(2, kStep);
    EXPECT_NEAR(n->LocalScale().x, 1.1f, 1e-6f);  // on its way back down from 1.2
    Step(kStep);
    EXPECT_EQ(n->LocalScale().x, 1.0f);
    Step(kStep);
    EXPECT_TRUE(calls.empty());
    Step(kStep);
    // The recorded time shows that the call ran once, in the sixth frame. It also shows that a
    // callback at the very end still runs before the sequence is dropped.
    EXPECT_EQ(calls, std::vector<double>{0.75});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlaceItemsOnTheTimeline) {
    Sequence s = Tweens::NewSequence();
    // Join starts B together with the last appended tween, at 0, and Insert takes an absolute
    // time. The span is the latest end: 0.75 + 0.25 = 1, with a gap from 0.5 to 0.75 in which a
    // rests at 1.
    s.Append(TweenA(1, 0.5f)).Join(TweenB(2, 0.25f)).Insert(0.75f, TweenA(0, 0.25f)).InsertCallback(0.25f, [&] {
        // Adding instead of assigning reveals the order. Had the call run before B's last write, b
        // would read 2 and not 102.
        b += 100;
    });
    EXPECT_EQ(s.Duration(), 1.0f);
    Step(kStep);
    EXPECT_NEAR(a, 0.25f, 1e-6f);
    EXPECT_NEAR(b, 1.0f, 1e-6f);
    Step(kStep);
    EXPECT_EQ(b, 102.0f);  // B finished at 0.25, then the call at 0.25 ran
    Steps(5, kStep);
    EXPECT_NEAR(a, 0.5f, 1e-6f);  // the inserted tween started from 1 at 0.75
    Step(kStep);
    EXPECT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, ANestedTweensDelayAndLoopsCountInItsSpan) {
    Sequence s = Tweens::NewSequence();
    // A's item takes 0.25 of delay plus two laps of 0.25, so 0.75 s, and B runs from 0.75 to 1.
    // The delay counts once, before the first lap: a is 0 at 0.25, 1 at 0.5 and back to 0 at 0.75.
    s.Append(TweenA(1, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo)).Append(TweenB(1, 0.25f));
    EXPECT_EQ(s.Duration(), 1.0f);
    Steps(2, kStep);
    EXPECT_EQ(a, 0.0f);
    Steps(2, kStep);
    EXPECT_EQ(a, 1.0f);
    Steps(2, kStep);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Steps(2, kStep);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, NestedCallbacksRunAndTheSequenceCompletesLast) {
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.Append(TweenA(1, 0.125f).OnStart([&] { log.push_back("a start"); }).OnComplete([&] { log.push_back("a done"); }))
        .Append(TweenB(1, 0.125f).OnComplete([&] { log.push_back("b done"); }));
    s.OnComplete([&] { log.push_back("sequence done"); });
    // Two steps cover the timeline. The third is spare and shows that no callback runs a second
    // time.
    Steps(3, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "b done", "sequence done"}));
}

TEST_F(SequenceTest, RestartLoopsPlayEveryLapFromTheStartValues) {
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    // One lap takes a from 0 to 1 and then from 1 to 3 in 0.5 s. At 0.375 s it is halfway through
    // the second part, at 2.
    s.Append(TweenA(1, 0.25f)).Append(TweenA(3, 0.25f)).AppendCallback([&] { ++calls; });
    s.SetLoops(3);
    Steps(3, kStep);
    EXPECT_NEAR(a, 2.0f, 1e-6f);
    EXPECT_EQ(calls, 0);
    Step(kStep);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a, 0.0f);  // the end of lap one is the start of lap two, from the start values
    Step(kStep);
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    Steps(3, kStep);
    EXPECT_EQ(calls, 2);
    Steps(4, kStep);
    // Only inner lap ends wrap round to the start values. The last one, at 1.5 s, stays at the
    // end, so a is 3 and not 0.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 3.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBack) {
    Sequence s = Tweens::NewSequence();
    s.Append(TweenA(1, 0.25f)).Append(TweenB(1, 0.25f));
    s.SetLoops(2, LoopType::Yoyo);
    // The way back mirrors the timeline: 0.625 s lies 0.125 into the second lap, which is position
    // 0.5 - 0.125 = 0.375, in the middle of B. A is still at its end there. At 0.875 s the
    // position is 0.125, in the middle of A.
    Steps(5, kStep);  // at 0.625: back through B
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-6f);
    Steps(2, kStep);
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    Step(kStep);
    EXPECT_EQ(a, 0.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    Node* doomed = Node::Create("doomed");
    Node* kept = Node::Create("kept");
    bool done = false;
    Sequence s = Tweens::NewSequence();
    // The joined tween is the longer one, so the sequence has 0.375 s left to play when the first
    // target dies. A dead target drops only its own item: the sequence still reaches its end and
    // calls OnComplete.
    s.Append(Tweens::LocalMoveX(doomed, 10, 0.25f)).Join(Tweens::LocalMoveX(kept, 10, 0.5f));
    s.OnComplete([&] { done = true; });
    Step(kStep);
    eng::DestroyImmediate(doomed);
    Steps(3, kStep);
    EXPECT_TRUE(done);
    EXPECT_EQ(kept->LocalPosition().x, 10.0f);
}

TEST_F(SequenceTest, RealTimeSequenceAtTimeScaleZeroAndKillReachesNestedTweens) {
    eng::Time::SetTimeScale(0);
    int nestedKills = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(TweenA(1, 0.25f).OnKill([&] { ++nestedKills; })).Append(TweenB(1, 1));
    // Set on the sequence alone. The nested tweens follow its clock, so they advance although the
    // time scale is 0.
    s.SetUpdate(true);
    Steps(2, kStep);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens count with the sequence
    s.Kill();
    EXPECT_EQ(nestedKills, 1);
    // B begins at 0.25 s, so without the kill two more steps would take b to 0.25.
    const float bNow = b;
    Steps(2, kStep);
    EXPECT_EQ(b, bNow);
}

TEST_F(SequenceTest, RefusedAdditionsAndNestedControlAreWarnedAbout) {
    eng::LogCapture log;
    Tween started = TweenA(1, 1);
    Step(kStep);
    Sequence s = Tweens::NewSequence();
    s.Append(started);
    EXPECT_TRUE(log.Contains("refused to add a tween that has started", eng::LogLevel::Warning));
    EXPECT_TRUE(started.IsActive());  // still runs on its own

    Tween nested = TweenB(1, 0.25f);
    // Allowed because no frame has run since nested and s were made. From here s drives nested, so
    // a second sequence cannot take it and control calls on nested itself are ignored.
    s.Append(nested);
    Sequence other = Tweens::NewSequence();
    other.Append(nested);
    EXPECT_TRUE(log.Contains("already belongs to a sequence", eng::LogLevel::Warning));
    nested.Pause();
    EXPECT_TRUE(log.Contains("on a tween inside a sequence is ignored", eng::LogLevel::Warning));

    // This step starts s, which closes its timeline. The duration therefore stays at nested's 0.25
    // and does not grow by the second that the late tween would add.
    Step(kStep);
    s.Append(TweenA(5, 1));
    EXPECT_TRUE(log.Contains("Sequence::Append after the sequence started is ignored", eng::LogLevel::Warning));
    EXPECT_EQ(s.Duration(), 0.25f);
}

}  // namespace
