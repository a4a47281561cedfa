#include <gtest/gtest.h>

#include "testsupport/engine_fixture.hpp"

namespace {

using testsupport::Journal;

class Host : public eng::Component {};

class Routines : public testsupport::EngineTest {
protected:
    Host* MakeHost(const char* name = "host") { return eng::Node::Create(name)->AddComponent<Host>(); }
};

eng::Routine Waits(Journal& j, std::function<eng::detail::SimpleWait<eng::RoutineWait::Kind::ScaledSeconds>()> wait) {
    j.push_back("begin");
    co_await wait();
    j.push_back("end");
}

TEST_F(Routines, FirstStepRunsInsideStartAndZeroSecondsLastUntilTheNextFrame) {
    Host* h = MakeHost();
    auto r = h->StartRoutine(Waits(j, [] { return eng::WaitForSeconds(0); }));
    EXPECT_EQ(j, (Journal{"begin"}));
    EXPECT_TRUE(r.IsRunning());
    Step();
    EXPECT_EQ(j, (Journal{"begin", "end"}));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(h->RunningRoutineCount(), 0);
}

eng::Routine ScaledOnly(Journal& j) {
    co_await eng::WaitForSeconds(1.0);
    j.push_back("scaled");
}

eng::Routine RealOnly(Journal& j) {
    co_await eng::WaitForSecondsRealtime(1.0);
    j.push_back("real");
}

TEST_F(Routines, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    Host* h = MakeHost();
    h->StartRoutine(ScaledOnly(j));
    h->StartRoutine(RealOnly(j));
    eng::Time::SetTimeScale(0);
    engine().RunFor(2.0, 0.05);
    EXPECT_EQ(j, (Journal{"real"}));
    eng::Time::SetTimeScale(1);
    engine().RunFor(1.1, 0.05);
    EXPECT_EQ(j, (Journal{"real", "scaled"}));
}

eng::Routine CountFrames(Journal& j, int64_t n) {
    co_await eng::WaitFrames(n);
    j.push_back("frames");
    co_await eng::NextFrame();
    j.push_back("next");
}

TEST_F(Routines, FrameWaits) {
    MakeHost()->StartRoutine(CountFrames(j, 3));
    Steps(2);
    EXPECT_TRUE(j.empty());
    Step();
    EXPECT_EQ(j, (Journal{"frames"}));
    Step();
    EXPECT_EQ(j, (Journal{"frames", "next"}));
}

eng::Routine Conditions(Journal& j, bool& flag) {
    co_await eng::WaitUntil([&] { return flag; });
    j.push_back("until");
    co_await eng::WaitWhile([&] { return flag; });
    j.push_back("while");
}

TEST_F(Routines, UntilAndWhileArePolledEachFrame) {
    bool flag = true;  // already true: still lasts until the next frame
    MakeHost()->StartRoutine(Conditions(j, flag));
    EXPECT_TRUE(j.empty());
    Step();
    EXPECT_EQ(j, (Journal{"until"}));
    Steps(3);
    EXPECT_EQ(j, (Journal{"until"}));
    flag = false;
    Step();
    EXPECT_EQ(j, (Journal{"until", "while"}));
}

class Phases : public eng::Component {
public:
    Journal* j = nullptr;

protected:
    void Update() override { j->push_back("Update"); }
    void LateUpdate() override { j->push_back("LateUpdate"); }
    void FixedUpdate() override { j->push_back("FixedUpdate"); }
};

eng::Routine PhaseWaits(Journal& j) {
    co_await eng::WaitForEndOfFrame();
    j.push_back("EndOfFrame");
    co_await eng::WaitForFixedUpdate();
    j.push_back("AfterFixed");
    co_await eng::NextFrame();
    j.push_back("Routine");
}

TEST_F(Routines, EndOfFrameAndFixedStepWaitsResumeInTheirOwnPass) {
    eng::Node* n = eng::Node::Create("n");
    n->AddComponent<Phases>()->j = &j;
    Step(0.01);  // starts the component
    j.clear();
    n->AddComponent<Host>()->StartRoutine(PhaseWaits(j));
    Step(0.02);
    EXPECT_EQ(j, (Journal{"FixedUpdate", "Update", "LateUpdate", "EndOfFrame"}));
    j.clear();
    Step(0.02);
    EXPECT_EQ(j, (Journal{"FixedUpdate", "AfterFixed", "Update", "LateUpdate"}));
    j.clear();
    Step(0.001);  // a wait made in a frame is first checked in the next one
    EXPECT_EQ(j, (Journal{"Update", "Routine", "LateUpdate"}));
}

eng::Routine Forever(Journal& j, const char* tag) {
    for (;;) {
        co_await eng::NextFrame();
        j.push_back(tag);
    }
}

TEST_F(Routines, RoutinesEndSilentlyWhenTheHostIsDeactivatedOrDestroyed) {
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    auto ra = a->StartRoutine(Forever(j, "a"));
    auto rb = b->StartRoutine(Forever(j, "b"));
    Step();
    EXPECT_EQ(j, (Journal{"a", "b"}));
    a->GetNode()->SetActive(false);
    EXPECT_FALSE(ra.IsRunning());
    eng::Destroy(b->GetNode());
    Steps(3);
    EXPECT_EQ(j, (Journal{"a", "b"}));
    EXPECT_FALSE(rb.IsRunning());
    a->GetNode()->SetActive(true);  // reactivation does not revive them
    Steps(2);
    EXPECT_EQ(j, (Journal{"a", "b"}));
    EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsItsRoutines) {
    Host* a = MakeHost();
    a->StartRoutine(Forever(j, "a"));
    a->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(Routines, StartingOnAnInactiveHostIsRefusedWithAnError) {
    eng::LogCapture log;
    Host* h = MakeHost("sleepy");
    h->GetNode()->SetActive(false);
    auto r = h->StartRoutine(Forever(j, "x"));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains("could not be started: node 'sleepy' is inactive", eng::LogLevel::Error));
}

TEST_F(Routines, StopByHandleByNameAndAll) {
    Host* h = MakeHost();
    auto one = h->StartRoutine(Forever(j, "one"));
    h->StartRoutine("FadeInMain", Forever(j, "fadeA"));
    h->StartRoutine("FadeInMain", Forever(j, "fadeB"));
    h->StartRoutine("FadeOutMusic", Forever(j, "out"));
    h->StopRoutine(one);
    h->StopRoutine("FadeInMain");
    Step();
    EXPECT_EQ(j, (Journal{"out"}));
    h->StopAllRoutines();
    Step();
    EXPECT_EQ(j, (Journal{"out"}));
    EXPECT_EQ(h->RunningRoutineCount(), 0);
}

eng::Routine Inner(Journal& j) {
    j.push_back("inner begin");
    co_await eng::WaitFrames(2);
    j.push_back("inner end");
}

eng::Routine Outer(Journal& j) {
    j.push_back("outer begin");
    co_await Inner(j);
    j.push_back("outer end");
}

TEST_F(Routines, AwaitingARoutineRunsItOnTheSameHostAndResumesWhenItEnds) {
    Host* h = MakeHost();
    h->StartRoutine(Outer(j));
    EXPECT_EQ(j, (Journal{"outer begin", "inner begin"}));
    EXPECT_EQ(h->RunningRoutineCount(), 2);
    Steps(2);
    EXPECT_EQ(j, (Journal{"outer begin", "inner begin", "inner end", "outer end"}));
}

eng::Routine WaitFor(Journal& j, eng::RoutineHandle other) {
    co_await other;
    j.push_back("released");
}

TEST_F(Routines, AWaiterOfAStoppedRoutineGoesOn) {
    Host* h = MakeHost();
    auto target = h->StartRoutine(Forever(j, "t"));
    h->StartRoutine(WaitFor(j, target));
    target.Stop();
    Step();
    EXPECT_EQ(j, (Journal{"released"}));
}

eng::Routine SelfDestruct(Journal& j, Host* h) {
    j.push_back("before");
    eng::DestroyImmediate(h->GetNode());
    j.push_back("after, still inside the step");
    co_await eng::NextFrame();
    j.push_back("never");
}

TEST_F(Routines, ARoutineThatDestroysItsHostEndsAtItsNextSuspension) {
    Host* h = MakeHost();
    h->StartRoutine(SelfDestruct(j, h));
    Steps(2);
    EXPECT_EQ(j, (Journal{"before", "after, still inside the step"}));
    EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
}

eng::Routine Thrower() {
    co_await eng::NextFrame();
    throw std::runtime_error("bad routine");
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    eng::LogCapture log;
    Host* h = MakeHost();
    auto bad = h->StartRoutine("bad", Thrower());
    h->StartRoutine(Forever(j, "ok"));
    Steps(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(log.Contains("Routine 'bad' threw: bad routine", eng::LogLevel::Error));
    EXPECT_EQ(j.size(), 2u);
}

// ---- tasks ----

eng::Task<int> Doubled(eng::Task<int> source) {
    auto v = co_await source;
    if (!v) co_return std::nullopt;
    co_return *v * 2;
}

eng::Routine AwaitTask(Journal& j, eng::Task<int> t) {
    try {
        auto v = co_await t;
        j.push_back(v ? "value " + std::to_string(*v) : "none");
    } catch (const eng::TaskError& e) {
        j.push_back(std::string("error ") + e.what());
    }
}

TEST_F(Routines, TasksCompleteWithValueNoneOrErrorAndResumeTheirWaitersInTheFrame) {
    Host* h = MakeHost();
    eng::TaskSource<int> a, b, c;
    h->StartRoutine(AwaitTask(j, Doubled(a.GetTask())));
    h->StartRoutine(AwaitTask(j, b.GetTask()));
    h->StartRoutine(AwaitTask(j, c.GetTask()));
    Step();
    EXPECT_TRUE(j.empty());
    // Completed before the routine phase of the next frame: resumed in that frame.
    engine().AddFrameHook(eng::FramePhase::EarlyUpdate, [&] {
        a.SetValue(21);
        b.SetNone();
        c.SetError("broken");
    });
    Step();
    // The doubling task itself resumes in this frame's routine pass; its waiter may follow in
    // the same pass or the next frame.
    Step();
    EXPECT_EQ(j.size(), 3u);
    EXPECT_NE(std::find(j.begin(), j.end(), "value 42"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "none"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "error broken"), j.end());
}

eng::Task<int> FailsInside() {
    co_await eng::NextFrame();
    throw std::runtime_error("inside");
}

TEST_F(Routines, TaskCoroutinesRunEagerlyAndFailWithTheirException) {
    eng::Task<int> ready = []() -> eng::Task<int> { co_return 7; }();
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(*ready.Result(), 7);
    eng::Task<int> failing = FailsInside();
    EXPECT_FALSE(failing.IsDone());
    int callbacks = 0;
    failing.OnComplete([&](const eng::Task<int>& t) {
        ++callbacks;
        EXPECT_TRUE(t.Failed());
    });
    Step();
    EXPECT_TRUE(failing.Failed());
    EXPECT_EQ(failing.Error(), "inside");
    EXPECT_EQ(callbacks, 1);
    Step();
    EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
}

}  // namespace
