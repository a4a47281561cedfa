// Start-up and host: the sequence's stack rules, the start-up state machine and its event, the
// host object and its stop/continue signals, the registration list of implementers.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "publisher_sdk/core/ivinit.hpp"
#include "publisher_sdk/core/sequence.hpp"
#include "sdk_test_env.hpp"
#include "testsupport/raises.hpp"

namespace {

using namespace Vesmar::VesmarCore;
using testsupport::Journal;

// The body does not run when this is called: "root 1" is logged before "child 1" even where the
// child was made first. The first advance logs and stops at the yield, the second either throws or
// logs "child 2" and ends. The journal is held by reference and must outlive the routine.
VEnumerator Child(Journal& j, bool fail) {
    j.push_back("child 1");
    co_yield VYield{};
    if (fail) throw std::runtime_error("child broke");
    j.push_back("child 2");
}

// Needs three advances of its own, because the child's steps run between the first and the second.
// With a null child the first yield puts nothing on the stack, so the second advance logs "root 2"
// directly.
VEnumerator Parent(Journal& j, VRoutinePtr child) {
    j.push_back("root 1");
    co_yield child;
    j.push_back("root 2");
    co_yield VYield{};
    j.push_back("root 3");
}

// A sequence whose root is made fresh by `make` each time the stack is built.
class MadeSequence : public Sequence {
public:
    // Takes a factory and not a ready routine, since a coroutine cannot be rewound: a restart
    // needs a new root.
    explicit MadeSequence(std::function<VRoutinePtr()> make) : make_(std::move(make)) {}
    VRoutinePtr Enumerator() override {
        // Counts the roots built, which lets a test tell a rebuilt stack from a continued one.
        ++made;
        return make_();
    }
    int made = 0;

private:
    std::function<VRoutinePtr()> make_;
};

class SdkSequence : public sdktest::SdkTest {};

TEST_F(SdkSequence, OnlyTheRootsYieldsBecomeCurrentAndAFinishedChildResumesItsParent) {
    // Made outside the factory so that the test can compare this very pointer with what Current()
    // reports.
    auto child = ToRoutine(Child(j, false));
    MadeSequence seq([&] { return ToRoutine(Parent(j, child)); });
    // The stack is built by the first MoveNext, not by the constructor, so there is no root yet.
    EXPECT_EQ(seq.Depth(), 0u);
    ASSERT_TRUE(seq.MoveNext());
    EXPECT_EQ(seq.Current().Routine(), child) << "the root yielded the child";
    EXPECT_EQ(seq.Depth(), 2u);
    ASSERT_TRUE(seq.MoveNext());  // child 1, yields nothing: Current stays the root's value
    EXPECT_EQ(seq.Current().Routine(), child);
    // A step that ends a routine still returns true, and the parent is not advanced in that same
    // step. The whole run therefore takes five true results: root 1, child 1, child 2, root 2,
    // root 3. Only the sixth call returns false.
    ASSERT_TRUE(seq.MoveNext());  // child 2: the child ends and is popped
    EXPECT_EQ(seq.Depth(), 1u);
    ASSERT_TRUE(seq.MoveNext());  // root 2
    EXPECT_TRUE(seq.Current().IsNothing());
    EXPECT_FALSE(seq.Done());
    ASSERT_TRUE(seq.MoveNext());  // root 3: the root ends and is popped
    EXPECT_TRUE(seq.Done());
    EXPECT_FALSE(seq.MoveNext());
    EXPECT_FALSE(seq.Failed());
    EXPECT_EQ(j, (Journal{"root 1", "child 1", "child 2", "root 2", "root 3"}));
}

TEST_F(SdkSequence, AThrowingChildStopsABaseSequenceButAWrapperDropsItAndGoesOn) {
    MadeSequence plain([&] { return ToRoutine(Parent(j, ToRoutine(Child(j, true)))); });
    int steps = 0;
    while (plain.MoveNext()) ++steps;
    EXPECT_TRUE(plain.Failed());
    EXPECT_TRUE(plain.Done());
    // The sequence reports its own stop here; the child's "child broke" is not what Exception()
    // holds.
    EXPECT_EQ(DescribeException(plain.Exception()), "Sequence stopped on request");
    // "root 2" must be absent: the parent is not resumed once the base sequence has stopped.
    EXPECT_EQ(j, (Journal{"root 1", "child 1"}));

    j.clear();
    std::vector<std::string> dropped;
    SequenceWrap wrapped(ToRoutine(Parent(j, ToRoutine(Child(j, true)))),
                         [&](std::exception_ptr e) { dropped.push_back(DescribeException(e)); });
    // The handler does all the recording, so the loop only has to drive the sequence to its end.
    // Failed() stays false because a dropped routine does not count as a failure of the sequence.
    while (wrapped.MoveNext()) {
    }
    EXPECT_FALSE(wrapped.Failed());
    EXPECT_EQ(dropped, (std::vector<std::string>{"child broke"}));
    EXPECT_EQ(j, (Journal{"root 1", "child 1", "root 2", "root 3"})) << "the parent resumed after the throw";

    // Without a drop-out handler the wrapper stops like the base.
    j.clear();
    SequenceWrap stopping(ToRoutine(Parent(j, ToRoutine(Child(j, true)))), nullptr);
    while (stopping.MoveNext()) {
    }
    EXPECT_TRUE(stopping.Failed());
    EXPECT_EQ(j, (Journal{"root 1", "child 1"}));
}

// A hand-written routine that throws at every step.
class AlwaysThrows : public VRoutine {
public:
    explicit AlwaysThrows(Journal& j) : j_(j) {}
    // Unlike a coroutine, which is finished once an exception has left it, this object would throw
    // again on each further call. The sequence itself has to take it off the stack after the first
    // throw, and the journal entry shows how often it was called.
    bool MoveNext() override {
        j_.push_back("throws");
        throw std::runtime_error("hand-written broke");
    }
    const VYield& Current() const override { return nothing_; }
    void Reset() override {}

private:
    Journal& j_;
    VYield nothing_;
};

TEST_F(SdkSequence, AHandWrittenRoutineThatThrowsFinishesAndItsParentResumes) {
    std::vector<std::string> dropped;
    SequenceWrap wrapped(ToRoutine(Parent(j, std::make_shared<AlwaysThrows>(j))),
                         [&](std::exception_ptr e) { dropped.push_back(DescribeException(e)); });
    int steps = 0;
    // The limit of 20 steps keeps the test from hanging if the routine were advanced again and
    // again; Done() would then be false and the test would fail.
    while (wrapped.MoveNext() && ++steps < 20) {
    }
    EXPECT_TRUE(wrapped.Done());
    EXPECT_EQ(dropped, (std::vector<std::string>{"hand-written broke"})) << "advanced once, not again every step";
    EXPECT_EQ(j, (Journal{"root 1", "throws", "root 2", "root 3"}));
}

TEST_F(SdkSequence, ResetRestartsFromAFreshRoot) {
    MadeSequence seq([&] { return ToRoutine(Parent(j, nullptr)); });
    seq.MoveNext();
    seq.MoveNext();
    EXPECT_EQ(j, (Journal{"root 1", "root 2"}));
    // The old root had stopped after "root 2". The next advance calls the factory a second time
    // and logs "root 1" again instead of "root 3", hence made == 2.
    seq.Reset();
    seq.MoveNext();
    EXPECT_EQ(seq.made, 2);
    EXPECT_EQ(j, (Journal{"root 1", "root 2", "root 1"}));
}

TEST_F(SdkSequence, EqualityIsTypeAndIdentifier) {
    // The factory may return null because this test never advances a sequence, so no root is ever
    // asked for.
    MadeSequence a([] { return nullptr; });
    MadeSequence b([] { return nullptr; });
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_NE(a.Guid(), b.Guid());
    // The hash comes from the identifier alone, so sequences that compare equal also hash alike.
    EXPECT_EQ(a.GetHashCode(), std::hash<std::string>{}(a.Guid()));
}

// Implements the routine interface without being the type that ToRoutine gives. The wrapper checks
// its root in the constructor, so the refusal comes before any step. A child may still be of
// another type, as AlwaysThrows above shows.
class Untyped : public VRoutine {
public:
    bool MoveNext() override { return false; }
    const VYield& Current() const override { return nothing_; }
    void Reset() override {}

private:
    VYield nothing_;
};

TEST_F(SdkSequence, AWrapperRefusesARoutineOfAnotherType) {
    EXPECT_THROW(SequenceWrap(std::make_shared<Untyped>(), nullptr), std::bad_cast);
}

// The condition refers to the caller's own flag, through the parameter and the lambda, so a later
// change is seen at the next check. The flag must live until the sequence is done.
VEnumerator WaitsFor(Journal& j, const bool& ready) {
    j.push_back("before");
    co_yield VWaitInstruction{[&ready] { return ready; }};
    j.push_back("after");
}

TEST_F(SdkSequence, AYieldedWaitInstructionHoldsTheRootOnTheHostUntilItIsDone) {
    bool ready = false;
    auto seq = std::make_shared<SequenceWrap>(ToRoutine(WaitsFor(j, ready)), nullptr);
    // From here the host advances the sequence as frames pass; the test only runs frames and flips
    // the flag.
    VGameObj::Instance()->StartSdkRoutine(seq);
    Steps(5);
    EXPECT_EQ(j, (Journal{"before"}));
    EXPECT_EQ(seq->Depth(), 2u) << "a wait sequence sits on the root";
    ready = true;
    Steps(5);
    EXPECT_EQ(j, (Journal{"before", "after"}));
    EXPECT_TRUE(seq->Done());
}

// ---- start-up ----

Journal* g_steps = nullptr;

// The name is taken by value because the coroutine frame must own it. A reference to the temporary
// made from "A" would dangle after the first yield. The journal comes through g_steps, as Init()
// has no parameter to pass it in.
VEnumerator StepRoutine(std::string name, bool fail) {
    g_steps->push_back(name + " begins");
    co_yield VYield{};
    if (fail) throw std::runtime_error(name + " broke");
    g_steps->push_back(name + " ends");
}

// Breaks on its second advance, after "A begins", so "A ends" is never logged.
struct StepA : IVInit {
    VRoutinePtr Init() override { return ToRoutine(StepRoutine("A", true)); }
};
struct StepB : IVInit {
    VRoutinePtr Init() override { return ToRoutine(StepRoutine("B", false)); }
};

class SdkStartup : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Each test has its own fixture and journal, so the global must be pointed at the current
        // one before any step runs.
        g_steps = &j;
    }
};

TEST_F(SdkStartup, WithoutStepsTheStartUpSucceedsInsideInitAndRaisesItsEventOnce) {
    int raised = 0;
    VesmarMain::OnInitComplete.Add([&](const void* sender, const VEventArgs&) {
        // The start-up event is raised without a sender object, so handlers must not rely on one.
        EXPECT_EQ(sender, nullptr);
        ++raised;
    });
    VesmarMain::Init();
    EXPECT_TRUE(VesmarMain::InitComplete());
    // A second call after success must not raise the event again. The frames that follow would
    // bring out a late second raise.
    VesmarMain::Init();
    Steps(3);
    EXPECT_EQ(raised, 1);
    eng::Node* host = engine().FindNode(VGameObj::kHostName);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsPersistent());
}

TEST_F(SdkStartup, AFailingStepShowsFailedWhileTheNextRunsAndTheRunStillSucceeds) {
    // Steps have to be registered before Init() for the start-up to run them, and they run in this
    // order.
    VGenerics::Register<IVInit, StepA>("StepA");
    VGenerics::Register<IVInit, StepB>("StepB");
    int raised = 0;
    VesmarMain::OnInitComplete.Add([&](const void*, const VEventArgs&) { ++raised; });
    VesmarMain::Init();
    // With steps to run, Init() returns before the work is done and frames carry it on; without
    // steps it completes inside the call.
    EXPECT_EQ(VesmarMain::InitState(), ExecState::Processing);
    std::vector<ExecState> seen;
    for (int i = 0; i < 10 && !VesmarMain::InitComplete(); ++i) {
        Step();
        // Sampled after each frame because Failed is only a passing state here: it shows while B
        // runs and is replaced by success at the end.
        seen.push_back(VesmarMain::InitState());
    }
    EXPECT_TRUE(VesmarMain::InitComplete());
    EXPECT_NE(std::find(seen.begin(), seen.end(), ExecState::Failed), seen.end());
    // "A ends" is missing because A threw, and B starts all the same.
    EXPECT_EQ(j, (Journal{"A begins", "B begins", "B ends"}));
    EXPECT_EQ(raised, 1);
}

TEST_F(SdkStartup, AThrowingInitCompleteHandlerLeavesTheStartUpFailed) {
    int later = 0;
    // Handlers run in the order they were added, so the throw here keeps the second one from being
    // called and later stays 0.
    VesmarMain::OnInitComplete.Add([](const void*, const VEventArgs&) { throw std::runtime_error("handler"); });
    VesmarMain::OnInitComplete.Add([&](const void*, const VEventArgs&) { ++later; });
    VesmarMain::Init();
    Steps(3);
    EXPECT_EQ(VesmarMain::InitState(), ExecState::Failed);
    EXPECT_FALSE(VesmarMain::InitComplete());
    EXPECT_EQ(later, 0);
}

// ---- host ----

class SdkHost : public sdktest::SdkTest {};

TEST_F(SdkHost, AnExistingVesmarObjectIsReusedAndNoSecondHostIsMade) {
    // Must be placed before the first Instance() call, which looks for a node of this name before
    // making one.
    eng::Node* placed = eng::Node::Create(VGameObj::kHostName);
    VGameObj* host = VGameObj::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetNode(), placed);
    EXPECT_EQ(VGameObj::Instance(), host);
    EXPECT_EQ(placed->GetComponents<VGameObj>().size(), 1u);
    EXPECT_EQ(engine().Roots().size(), 1u);
    EXPECT_TRUE(VGameObj::ApplicationRunning());
    struct Extra : eng::Component {};
    Extra* extra = host->AddIfNotExist<Extra>();
    EXPECT_EQ(host->AddIfNotExist<Extra>(), extra);
}

TEST_F(SdkHost, AThrowingUpdateHandlerMakesTheLaterOnesMissThatFrameOnly) {
    VGameObj::Instance();
    int frame = 0, later = 0;
    VGameObj::OnUpdate.Add([&](const void*, const VEventArgs&) {
        // The counter goes up before the throw, so it reaches 3 in three frames. The second
        // handler misses only the first frame and counts 3 - 1 = 2.
        if (++frame == 1) throw std::runtime_error("first frame");
    });
    VGameObj::OnUpdate.Add([&](const void*, const VEventArgs&) { ++later; });
    Steps(3);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(later, 2);
}

struct FirstTerminal : ITerminalService {
    // Logs before it throws, so the journal proves both that it ran and that the next service was
    // still called.
    void OnPostStop() override {
        g_steps->push_back("terminal 1");
        throw std::runtime_error("terminal");
    }
};
struct SecondTerminal : ITerminalService {
    void OnPostStop() override { g_steps->push_back("terminal 2"); }
};
struct Pioneer : IPioneerService {
    void OnPreContinue() override { g_steps->push_back("pioneer"); }
};

// Focus and pause are two signals for one stopped state: the first of a pair acts and the second
// finds nothing to change. A stop raises the event and then calls the terminal services; a
// continue calls the pioneer services first and raises its event last. In "two stops" the focus
// gain between the signals makes the later pause a real second stop.
TEST_F(SdkHost, StopsAndContinuesOnceWhateverTheOrderOfSignals) {
    enum Signal { FocusLost, FocusGained, Paused, Resumed, Quit };
    struct Case {
        const char* name;
        std::vector<Signal> signals;
        Journal expected;
        // Being paused does not make ApplicationRunning() false; only the quit case expects that.
        bool runningAfter = true;
    };
    const Case cases[] = {
        {"focus loss then pause", {FocusLost, Paused}, {"stop", "terminal 1", "terminal 2"}},
        {"pause then focus loss", {Paused, FocusLost}, {"stop", "terminal 1", "terminal 2"}},
        {"resume then focus gain",
         {Paused, Resumed, FocusGained},
         {"stop", "terminal 1", "terminal 2", "pioneer", "continue"}},
        {"two stops", {FocusLost, FocusGained, Paused}, {"stop", "terminal 1", "terminal 2", "pioneer", "continue", "stop", "terminal 1", "terminal 2"}},
        {"quit while stopped", {Paused, Quit}, {"stop", "terminal 1", "terminal 2"}, false},
        {"continue while running", {FocusGained, Resumed}, {}},
    };
    for (const auto& c : cases) {
        // Handlers, registrations and the stopped state would otherwise carry over to the next
        // case. That is why the services, the host and both handlers are set up again below.
        Vesmar::VesmarCore::ResetPublisherSdkState();
        engine().ClearScene();
        g_steps = &j;
        j.clear();
        VGenerics::Register<ITerminalService, FirstTerminal>("FirstTerminal");
        VGenerics::Register<ITerminalService, SecondTerminal>("SecondTerminal");
        VGenerics::Register<IPioneerService, Pioneer>("Pioneer");
        VGameObj::Instance();
        VGameObj::OnGameStop.Add([&](const void*, const VEventArgs&) { j.push_back("stop"); });
        VGameObj::OnGameContinue.Add([&](const void*, const VEventArgs&) { j.push_back("continue"); });
        for (Signal s : c.signals) {
            switch (s) {
                case FocusLost: engine().SendApplicationFocus(false); break;
                case FocusGained: engine().SendApplicationFocus(true); break;
                case Paused: engine().SendApplicationPause(true); break;
                case Resumed: engine().SendApplicationPause(false); break;
                case Quit: engine().SendApplicationQuit(); break;
            }
        }
        EXPECT_EQ(j, c.expected) << c.name;
        EXPECT_EQ(VGameObj::ApplicationRunning(), c.runningAfter) << c.name;
    }
}

// The registered services are built without arguments, so the thing to throw reaches them through
// this global.
std::function<void()> g_raise;
struct ThrowingTerminal : ITerminalService {
    void OnPostStop() override { g_raise(); }
};
struct ThrowingPioneer : IPioneerService {
    void OnPreContinue() override { g_raise(); }
};

TEST_F(SdkHost, AnythingAHandlerOrServiceThrowsIsLoggedWithItsNameAndDropped) {
    // Reads g_raise when called and not when added, so one handler serves each kind of throw in
    // the loop.
    auto raising = [](const void*, const VEventArgs&) { g_raise(); };
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* logged;
        const char* next = "";  // what the next service writes, when there is one
    };
    const Case cases[] = {
        {"OnUpdate handler",
         [&] {
             VGameObj::OnUpdate.Add(raising);
             Step();
         },
         "VGameObj OnUpdate handler"},
        {"OnGameStop handler",
         [&] {
             VGameObj::OnGameStop.Add(raising);
             engine().SendApplicationPause(true);
         },
         "VGameObj OnGameStop handler"},
        {"OnGameContinue handler",
         [&] {
             VGameObj::OnGameContinue.Add(raising);
             // The pause has to come first: a continue signal while running does nothing, so the
             // handler would not be reached.
             engine().SendApplicationPause(true);
             engine().SendApplicationPause(false);
         },
         "VGameObj OnGameContinue handler"},
        {"terminal service",
         [&] {
             VGenerics::Register<ITerminalService, ThrowingTerminal>("ThrowingTerminal");
             VGenerics::Register<ITerminalService, SecondTerminal>("SecondTerminal");
             engine().SendApplicationPause(true);
         },
         "Terminal service OnPostStop", "terminal 2"},
        {"pioneer service",
         [&] {
             VGenerics::Register<IPioneerService, ThrowingPioneer>("ThrowingPioneer");
             VGenerics::Register<IPioneerService, Pioneer>("Pioneer");
             engine().SendApplicationPause(true);
             engine().SendApplicationPause(false);
         },
         "Pioneer service OnPreContinue", "pioneer"},
    };
    // Runs each case with each kind of throw, so the expected log line is built from two parts:
    // the place that caught it and the text for what was thrown.
    for (const auto& c : cases)
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(c.name) + ", " + raise.name);
            Vesmar::VesmarCore::ResetPublisherSdkState();
            engine().ClearScene();
            g_steps = &j;
            g_raise = raise.fn;
            j.clear();
            VGameObj::Instance();
            eng::LogCapture log;
            EXPECT_NO_THROW(c.run());
            // The event cases leave next empty and have no journal to compare; the service cases
            // show that the service after the throwing one still ran.
            if (*c.next) {
                EXPECT_EQ(j, Journal{c.next});
            }
            EXPECT_TRUE(log.Contains(std::string(c.logged) + raise.logged, eng::LogLevel::Error));
            // A further frame must pass too. In the OnUpdate case the handler is still attached
            // and throws again in this frame.
            EXPECT_NO_THROW(Step());
        }
    g_raise = nullptr;
}

// ---- registration list ----

struct Plain : IVInit {
    VRoutinePtr Init() override { return nullptr; }
};
struct Broken : IVInit {
    VRoutinePtr Init() override { return nullptr; }
};
struct HostedStep : eng::Component, IVInit {
    VRoutinePtr Init() override { return nullptr; }
};

TEST_F(SdkHost, ImplementersComeInRegistrationOrderAndOneThatCannotBeMadeIsSkipped) {
    VGenerics::Register<IVInit, HostedStep>("HostedStep");
    // The factory gives no object, which stands for a type that cannot be made.
    VGenerics::Register<IVInit, Broken>("Broken", std::function<std::shared_ptr<Broken>()>([] { return nullptr; }));
    VGenerics::Register<IVInit, Plain>("Plain");
    // Registering the same type again adds nothing: of four registrations, Broken is skipped and
    // the second Plain is ignored, which leaves two instances.
    VGenerics::Register<IVInit, Plain>("Plain");
    auto steps = VGenerics::GetInstances<IVInit>();
    ASSERT_EQ(steps.size(), 2u);
    auto* hosted = dynamic_cast<HostedStep*>(steps[0].get());
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->GetNode(), VGameObj::Instance()->GetNode()) << "component types live on the host";
    EXPECT_NE(dynamic_cast<Plain*>(steps[1].get()), nullptr);
    EXPECT_EQ(VGenerics::GetInstances<IVInit>()[0], steps[0]) << "the host keeps one component";
    EXPECT_NE(VGenerics::GetInstances<IVInit>()[1], steps[1]) << "plain types are made anew";

    try {
        // Asking for one type throws when it cannot be made, while GetInstances leaves such a type
        // out without an error.
        VGenerics::GetInstance(typeid(Broken));
        ADD_FAILURE() << "no instance, no result";
    } catch (const VSdkException& e) {
        // The text is compared exactly, wording included.
        EXPECT_STREQ(e.what(), "Failed to created instance of type: Broken");
    }
}

}  // namespace
