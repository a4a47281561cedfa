/*
 * Drives coroutines hosted on components, and tasks that need no host, through single frames and
 * checks in which frame and pass each one resumes. Most tests start a routine, call Step a known
 * number of times and compare the journal the routine wrote. The rest cover how routines end: by
 * finishing, by a stop, by losing their host or by an exception. The later tests show awaiting a
 * routine after its host is gone, wait conditions that throw, and the release of completion
 * callbacks.
 */
#include <gtest/gtest.h>

#include "testsupport/engine_fixture.hpp"

namespace {

using testsupport::Journal;

class Host : public eng::Component {};

class Routines : public testsupport::EngineTest {
protected:
    Host* MakeHost(const char* name = "host") { return eng::Node::Create(name)->AddComponent<Host>(); }
};

// The wait is passed as a function so that it is created inside the body, after "begin" is
// written. The function is a by-value parameter and so lives in the coroutine frame; the journal
// is only referenced and has to outlive the routine.
eng::Routine Waits(Journal& j, std::function<eng::detail::SimpleWait<eng::RoutineWait::Kind::ScaledSeconds>()> wait) {
    j.push_back("begin");
    co_await wait();
    j.push_back("end");
}

TEST_F(Routines, FirstStepRunsInsideStartAndZeroSecondsLastUntilTheNextFrame) {
    Host* h = MakeHost();
    auto r = h->StartRoutine(Waits(j, [] { return eng::WaitForSeconds(0); }));
    // The journal already holds "begin" before any Step: StartRoutine runs the body up to its
    // first suspension.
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
    // Two real seconds pass in steps of 0.05, enough for the one-second real wait, while scaled
    // time gains 2.0 * 0 = 0. The scaled wait is kept, not dropped, and ends once the scale is
    // back at 1.
    engine().RunFor(2.0, 0.05);
    EXPECT_EQ(j, (Journal{"real"}));
    eng::Time::SetTimeScale(1);
    // Slightly more than the one second needed, so rounding in the summed steps cannot leave the
    // wait unfinished.
    engine().RunFor(1.1, 0.05);
    EXPECT_EQ(j, (Journal{"real", "scaled"}));
}

// endedIn is written only after the wait, so a value still at 0 means the wait did not end in the
// steps given.
eng::Routine NotesTheFrameItEnds(bool real, double seconds, uint64_t& endedIn) {
    if (real)
        co_await eng::WaitForSecondsRealtime(seconds);
    else
        co_await eng::WaitForSeconds(seconds);
    endedIn = eng::Time::FrameCount();
}

TEST_F(Routines, ATimedWaitEndsInTheFrameWhoseTimeReachesItsEndNotOneLater) {
    struct Case {
        const char* name;
        bool real;
        double seconds;
        double frameSeconds;
        double timeScale;
        uint64_t endsIn;
    };
    // endsIn is the wait divided by the scaled frame time. At half speed a frame adds 1/60 * 0.5 =
    // 1/120 s, so one scaled second takes 120 frames; 0.3 s at 1/30 s takes 9. Neither fraction is
    // exact in binary, so a running sum can fall just short of the target, and a strict comparison
    // would then end the wait a frame late.
    const Case cases[] = {
        {"real 2 s at 60 fps", true, 2.0, 1.0 / 60.0, 1, 120},
        {"scaled 2 s at 60 fps", false, 2.0, 1.0 / 60.0, 1, 120},
        {"scaled 1 s at half speed", false, 1.0, 1.0 / 60.0, 0.5, 120},
        {"real 0.3 s at 30 fps", true, 0.3, 1.0 / 30.0, 1, 9},
        {"real 10 s at 60 fps", true, 10.0, 1.0 / 60.0, 1, 600},
        {"scaled 10 s at 60 fps", false, 10.0, 1.0 / 60.0, 1, 600},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case gets a fresh engine, so that FrameCount starts over and can be compared with
        // endsIn directly. The calls stay paired with the SetUp before and the TearDown after the
        // test body.
        TearDown();
        SetUp();
        eng::Time::SetTimeScale(tc.timeScale);
        uint64_t endedIn = 0;
        MakeHost()->StartRoutine(NotesTheFrameItEnds(tc.real, tc.seconds, endedIn));
        // Two spare frames let a late wait record its actual frame, such as 121, instead of
        // leaving 0.
        Steps(static_cast<int>(tc.endsIn) + 2, tc.frameSeconds);
        EXPECT_EQ(endedIn, tc.endsIn);
    }
}

eng::Routine CountFrames(Journal& j, int64_t n) {
    co_await eng::WaitFrames(n);
    j.push_back("frames");
    co_await eng::NextFrame();
    j.push_back("next");
}

TEST_F(Routines, FrameWaits) {
    MakeHost()->StartRoutine(CountFrames(j, 3));
    // A wait of 3 frames is still open after two Steps and ends in the third. The NextFrame
    // reached in that third Step is not satisfied by the same frame; it needs a fourth.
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
    // WaitWhile begins in the Step that wrote "until" and holds for as long as the flag stays
    // true, here three more frames.
    Steps(3);
    EXPECT_EQ(j, (Journal{"until"}));
    flag = false;
    Step();
    EXPECT_EQ(j, (Journal{"until", "while"}));
}

class Phases : public eng::Component {
public:
    // Has to be set before the first Step, because the hooks write through it without a null
    // check.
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

// The wait for the end of the frame is made before the first 0.02 s Step and ends after LateUpdate
// in it. The fixed pass of that frame is over by then, so the next wait ends after FixedUpdate in
// the second Step. The 0.001 s Step contains no fixed step, and its journal shows the routine pass
// between Update and LateUpdate.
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

// Has no end of its own, so it stops only from outside. It waits before its first entry, so
// starting it writes nothing and each later entry stands for one resumed frame.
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
    // Deactivating the node ends the routine during the call itself; no Step is needed for the
    // handle to show it.
    EXPECT_FALSE(ra.IsRunning());
    // Destroy leaves the removal for later, yet the routine of b is not resumed again: no second
    // "b" appears in the three Steps.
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
    // A routine depends on the node being active, not on the enabled flag of its component, so
    // there is one entry for each of the two Steps.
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
    // Starting on an inactive host does not throw. The caller gets a handle that is not running,
    // and the error names the node.
    EXPECT_TRUE(log.Contains("could not be started: node 'sleepy' is inactive", eng::LogLevel::Error));
}

TEST_F(Routines, StopByHandleByNameAndAll) {
    Host* h = MakeHost();
    auto one = h->StartRoutine(Forever(j, "one"));
    h->StartRoutine("FadeInMain", Forever(j, "fadeA"));
    h->StartRoutine("FadeInMain", Forever(j, "fadeB"));
    h->StartRoutine("FadeOutMusic", Forever(j, "out"));
    h->StopRoutine(one);
    // A name can be shared by several routines, and stopping by name ends all of them: neither
    // fadeA nor fadeB writes anything. The unnamed routine was stopped through its handle, which
    // leaves only "out".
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
    // The awaited routine counts as a running routine of the same host, next to the one that waits
    // for it.
    EXPECT_EQ(h->RunningRoutineCount(), 2);
    Steps(2);
    // Inner ends in the second Step, and Outer goes on in that same Step instead of a frame later.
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
    // Stopping counts as an end for whoever waits, so the waiter is released and not left hanging.
    // The target was stopped before its first resumption, hence no "t".
    target.Stop();
    Step();
    EXPECT_EQ(j, (Journal{"released"}));
}

// The host is freed while this body is still running, so the coroutine frame has to outlast it
// until the next suspension. After the call h dangles, and only the journal is used.
eng::Routine SelfDestruct(Journal& j, Host* h) {
    j.push_back("before");
    eng::DestroyImmediate(h->GetNode());
    j.push_back("after, still inside the step");
    co_await eng::NextFrame();
    j.push_back("never");
}

TEST_F(Routines, ARoutineThatDestroysItsHostEndsAtItsNextSuspension) {
    Host* h = MakeHost();
    // The body runs up to its first suspension inside this call, so h is already destroyed when it
    // returns and must not be used below.
    h->StartRoutine(SelfDestruct(j, h));
    Steps(2);
    EXPECT_EQ(j, (Journal{"before", "after, still inside the step"}));
    EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
}

eng::Routine Thrower() {
    // Suspending first moves the throw out of StartRoutine and into a frame.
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
    // The healthy routine wrote in both Steps, including the one in which the other threw.
    EXPECT_EQ(j.size(), 2u);
}

// ---- tasks ----

eng::Task<int> Doubled(eng::Task<int> source) {
    auto v = co_await source;
    // A source without a value is passed on as none, since an empty optional must not be
    // dereferenced. An error arrives as an exception out of the co_await; it is not caught here,
    // so it fails this task in turn.
    if (!v) co_return std::nullopt;
    co_return *v * 2;
}

// Turns the three outcomes of a task into three distinct lines: a value, an empty optional for
// none, and a thrown TaskError for an error.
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
        // The 21 passes through Doubled, so its waiter sees 42; the other two tasks are awaited
        // directly.
        a.SetValue(21);
        b.SetNone();
        c.SetError("broken");
    });
    Step();
    // The doubling task itself resumes in this frame's routine pass; its waiter may follow in
    // the same pass or the next frame.
    Step();
    // The order of the three waiters is left open, so the lines are searched for one by one. The
    // size shows that none of them resumed twice.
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
    // Without a suspension the body runs to its end inside the call. The lambda captures nothing,
    // so the coroutine does not depend on the temporary closure.
    eng::Task<int> ready = []() -> eng::Task<int> { co_return 7; }();
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(*ready.Result(), 7);
    eng::Task<int> failing = FailsInside();
    EXPECT_FALSE(failing.IsDone());
    int callbacks = 0;
    // The callback is added while the task is still pending; a failure triggers it just as a value
    // would, and only once.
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

namespace {

using testsupport::Journal;

class Host2 : public eng::Component {};

class RoutineHostLoss : public testsupport::EngineTest {};

eng::Routine Nested(Journal& j, bool stopHost) {
    j.push_back("inner");
    // Looks the host up by name and uses the result unchecked, so the caller's node has to be
    // called "host". "inner" is already written at this point, which is why that case expects it.
    if (stopHost) eng::Engine::Current()->FindNode("host")->SetActive(false);
    co_await eng::NextFrame();
    j.push_back("inner after");
}

// In cases 0 to 2 the host is lost before the co_await, so Nested must not run at all and "inner"
// stays out of the journal. In case 3 Nested starts and takes the host away itself. With a lost
// host neither body gets past its await.
eng::Routine LosesItsHost(Journal& j, Host2* h, int how) {
    j.push_back("begin");
    switch (how) {
        case 0: h->GetNode()->SetActive(false); break;
        case 1: eng::DestroyImmediate(h->GetNode()); break;
        case 2: eng::Destroy(h->GetNode()); break;
        default: break;  // the inner routine deactivates the host
    }
    co_await Nested(j, how == 3);
    j.push_back("after");
}

TEST_F(RoutineHostLoss, ARoutineWhoseHostWentAwayEndsAtItsNextAwaitOfARoutine) {
    struct Case {
        const char* name;
        int how;
        Journal expected;
    };
    const Case cases[] = {
        {"host deactivated", 0, {"begin"}},
        {"host destroyed at once", 1, {"begin"}},
        {"host destroyed at the end of the frame", 2, {"begin"}},
        {"the inner routine deactivates the host", 3, {"begin", "inner"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::LogCapture log;
        Host2* h = eng::Node::Create("host")->AddComponent<Host2>();
        auto r = h->StartRoutine(LosesItsHost(j, h, tc.how));
        Steps(3);
        EXPECT_EQ(j, tc.expected);
        EXPECT_FALSE(r.IsRunning());
        // Unlike StartRoutine on an inactive host, which logs an error, ending at an await is
        // silent.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
        EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
        // Removes a host that was only deactivated, so that the lookup by name in a later case
        // finds the new one.
        engine().ClearScene();
        j.clear();
    }
}

// Not derived from std::exception: the handler in Polls does not match it, and there is no message
// to quote, so the log speaks of an unknown exception.
struct Boom {};

eng::Routine Polls(Journal& j, std::function<bool()> predicate, bool until) {
    try {
        if (until)
            co_await eng::WaitUntil(std::move(predicate));
        else
            co_await eng::WaitWhile(std::move(predicate));
        j.push_back("passed");
    } catch (const std::runtime_error& e) {
        j.push_back(std::string("caught ") + e.what());
    }
}

// Needs no host and catches nothing, so an exception from the predicate becomes the error of the
// task.
eng::Task<int> PollsInATask(std::function<bool()> predicate) {
    co_await eng::WaitUntil(std::move(predicate));
    co_return 1;
}

TEST_F(RoutineHostLoss, AWaitConditionThatThrowsFailsTheAwaitNotTheFrame) {
    eng::LogCapture log;
    Host2* h = eng::Node::Create("h")->AddComponent<Host2>();
    auto failing = [] () -> bool { throw std::runtime_error("no such key"); };
    auto odd = [] () -> bool { throw Boom{}; };
    h->StartRoutine(Polls(j, failing, true));
    h->StartRoutine(Polls(j, failing, false));
    auto r = h->StartRoutine("odd", Polls(j, odd, true));
    eng::Task<int> task = PollsInATask(failing);
    EXPECT_NO_THROW(Steps(2));
    // The exception comes out of the co_await: a routine can catch it, else it ends the routine
    // with an error; a task fails with it.
    EXPECT_EQ(j, (Journal{"caught no such key", "caught no such key"}));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(log.Contains("Routine 'odd' threw an unknown exception", eng::LogLevel::Error));
    EXPECT_TRUE(task.Failed());
    EXPECT_EQ(task.Error(), "no such key");
    EXPECT_EQ(engine().Routines().ActiveCount(), 0u);
}

TEST_F(RoutineHostLoss, AnAbandonedTaskFreesItsCompletionCallbacks) {
    auto sentinel = std::make_shared<int>(0);
    {
        eng::TaskSource<int> source;
        source.GetTask().OnComplete([sentinel](const eng::Task<int>&) { ++*sentinel; });
        // One owner is the local variable, the other is the copy captured by the callback. The
        // count falls back to 1 once the source goes away without completing.
        EXPECT_EQ(sentinel.use_count(), 2);
    }
    EXPECT_EQ(sentinel.use_count(), 1);
    eng::TaskSource<int> kept;
    kept.GetTask().OnComplete([sentinel](const eng::Task<int>& t) { *sentinel = *t.Result(); });
    kept.SetValue(5);
    EXPECT_EQ(*sentinel, 5);
    // The source is still alive here, so completing a task has to drop its callbacks by itself.
    EXPECT_EQ(sentinel.use_count(), 1);
}

}  // namespace
