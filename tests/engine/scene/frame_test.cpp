/*
 * Drives the engine frame by frame with chosen time steps and checks what a frame does: scaled and
 * real time, fixed steps, the order of hooks and component callbacks, scene lookup, and
 * transforms. The fixture's Step plays one frame of the given length, so the expected numbers can
 * be worked out by hand. Order is checked through a journal to which hooks and components append
 * names as they run. A second group makes hooks and listeners throw, and expects a log entry while
 * the engine carries on.
 */
#include <gtest/gtest.h>

#include "engine/core/wall_clock.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using testsupport::Journal;

class FrameLoop : public testsupport::EngineTest {};

// Counts its fixed and normal updates, and writes to a journal once a test has given it one.
class Stepper : public eng::Component {
public:
    int fixed = 0, updates = 0;
    // Not owned. While it is null the callbacks count but write nothing.
    Journal* j = nullptr;

protected:
    void FixedUpdate() override {
        ++fixed;
        // During a fixed step DeltaTime must report the fixed step and not the frame's own delta.
        EXPECT_DOUBLE_EQ(eng::Time::DeltaTime(), eng::Time::FixedDeltaTime());
    }
    void Update() override {
        ++updates;
        if (j) j->push_back("update");
    }
    void LateUpdate() override {
        if (j) j->push_back("late");
    }
};

TEST_F(FrameLoop, ScaledAndUnscaledTime) {
    Step(0.1);
    EXPECT_DOUBLE_EQ(eng::Time::DeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(eng::Time::UnscaledDeltaTime(), 0.1);
    eng::Time::SetTimeScale(0.5);
    Step(0.1);
    EXPECT_DOUBLE_EQ(eng::Time::DeltaTime(), 0.05);
    // Scaled time adds 0.1 and then 0.1 * 0.5, giving 0.15, while unscaled time adds 0.1 twice.
    EXPECT_NEAR(eng::Time::TimeSinceStart(), 0.15, 1e-9);
    EXPECT_NEAR(eng::Time::UnscaledTime(), 0.2, 1e-9);
    eng::Time::SetTimeScale(0);
    Step(0.1);
    EXPECT_EQ(eng::Time::DeltaTime(), 0.0);
    EXPECT_GT(eng::Time::UnscaledDeltaTime(), 0.0);
    EXPECT_EQ(eng::Time::FrameCount(), 3u);
    // The maximum delta clamps the scaled delta only.
    eng::Time::SetTimeScale(1);
    Step(2.0);
    // The 2 second frame is cut to a third of a second of game time, so one long stall can't make
    // the scene jump ahead.
    EXPECT_NEAR(eng::Time::DeltaTime(), 1.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(eng::Time::UnscaledDeltaTime(), 2.0);
}

TEST_F(FrameLoop, RealDeltaIsNeverZero) {
    // Even a frame of zero length reports a positive real delta, so code that divides by it stays
    // defined.
    Step(0);
    EXPECT_GT(eng::Time::UnscaledDeltaTime(), 0.0);
}

TEST_F(FrameLoop, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto* s = eng::Node::Create("s")->AddComponent<Stepper>();
    Step(0.001);  // start
    // Clears whatever the start frame counted, so the numbers below cover the later frames alone.
    s->fixed = 0;
    Step(0.05);   // 2 whole fixed steps, 0.01 left over
    EXPECT_EQ(s->fixed, 2);
    Step(0.01);   // the remainder completes a third
    EXPECT_EQ(s->fixed, 3);
    eng::Time::SetTimeScale(0);
    Steps(10, 0.05);
    EXPECT_EQ(s->fixed, 3);
    // Update runs in frames with time scale 0 as well: 3 frames before the pause and 10 during it
    // make 13, while the fixed count stands still.
    EXPECT_EQ(s->updates, 13);
}

TEST_F(FrameLoop, HooksRunInTheirPhasesInTheDocumentedOrder) {
    auto* s = eng::Node::Create("s")->AddComponent<Stepper>();
    Step(0.001);
    // Set after the start frame, so the journal begins with the frame under test.
    s->j = &j;
    auto add = [&](eng::FramePhase p, const char* name) {
        return engine().AddFrameHook(p, [this, name] { j.push_back(name); });
    };
    // The hooks are registered out of phase order on purpose. The journal can then come out right
    // only if the phase, not the registration, decides when a hook runs.
    add(eng::FramePhase::EndOfFrame, "end");
    add(eng::FramePhase::Input, "input");
    add(eng::FramePhase::AfterLateUpdate, "afterLate");
    add(eng::FramePhase::BeforeUpdate, "beforeUpdate");
    add(eng::FramePhase::AfterRoutines, "tweens");
    add(eng::FramePhase::EarlyUpdate, "early");
    eng::HookId fixed = add(eng::FramePhase::AfterFixedStep, "physics");
    // 0.02 covers one fixed step, so "physics" appears once.
    Step(0.02);
    EXPECT_EQ(j, (Journal{"input", "early", "physics", "beforeUpdate", "update", "tweens", "late", "afterLate", "end"}));
    j.clear();
    engine().RemoveFrameHook(fixed);
    Step(0.02);
    EXPECT_EQ(std::count(j.begin(), j.end(), "physics"), 0);
}

TEST_F(FrameLoop, ManualClockDrivesTheWallClockToo) {
    auto before = eng::WallClock::UtcNow();
    engine().RunFor(10.0, 0.5);
    auto after = eng::WallClock::UtcNow();
    // Ten simulated seconds show up in UtcNow, so the wall clock follows the manual clock that
    // RunFor moves and not the machine's time.
    EXPECT_NEAR((after - before).TotalSeconds(), 10.0, 1e-6);
}

TEST_F(FrameLoop, FindNodesAndComponentsInTheScene) {
    eng::Node* a = eng::Node::Create("A");
    eng::Node* b = a->CreateChild("B");
    b->AddComponent<Stepper>();
    eng::Node* hidden = eng::Node::Create("Hidden");
    hidden->SetActive(false);
    EXPECT_EQ(engine().FindNode("B"), b);
    EXPECT_EQ(engine().FindNode("A/B"), b);
    // Inactive nodes are left out of a lookup unless the second argument asks for them. The
    // component searches below follow the same rule.
    EXPECT_EQ(engine().FindNode("Hidden"), nullptr);
    EXPECT_EQ(engine().FindNode("Hidden", true), hidden);
    EXPECT_EQ(engine().FindObjectOfType<Stepper>(), b->GetComponent<Stepper>());
    EXPECT_EQ(a->GetComponentInChildren<Stepper>(), b->GetComponent<Stepper>());
    // The search upwards starts at the node itself, so b finds its own component.
    EXPECT_EQ(b->GetComponentInParent<Stepper>(), b->GetComponent<Stepper>());
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Stepper>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Stepper>(true), nullptr);
}

TEST_F(FrameLoop, SiblingOrderAndTransforms) {
    eng::Node* p = eng::Node::Create("p");
    eng::Node* a = p->CreateChild("a");
    eng::Node* b = p->CreateChild("b");
    eng::Node* c = p->CreateChild("c");
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    // An index past the end is clamped: with three children, 99 becomes 2.
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->GetSiblingIndex(), 2);

    p->SetLocalPosition({10, 0, 0});
    p->SetLocalScale({2, 2, 1});
    p->SetLocalRotation(eng::Quat::Euler(0, 0, 90));
    a->SetLocalPosition({1, 0, 0});
    // The local point (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // moved to (10, 2, 0). Another order of these steps would give another result.
    eng::Vec3 w = a->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    eng::Vec3 back = p->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    eng::Node* q = eng::Node::Create("q");
    ASSERT_TRUE(a->SetParent(q, true));  // keeps the world placement
    EXPECT_NEAR(a->Position().x, 10, 1e-4);
    EXPECT_NEAR(a->Position().y, 2, 1e-4);
    // Under q, which has no offset, the local position had become (10, 2, 0). Keeping it under p
    // moves the node in the world, to (6, 20, 0).
    ASSERT_TRUE(a->SetParent(p, false));  // keeps the local placement
    EXPECT_NEAR(a->LocalPosition().x, 10, 1e-4);
}

}  // namespace

namespace {

// Not derived from std::exception, so a handler for that type alone would let it through.
struct NotAStdException {};

class FrameExceptions : public testsupport::EngineTest {};

TEST_F(FrameExceptions, NothingThrownByAHookOrListenerLeavesTheFrame) {
    struct Case {
        const char* name;
        std::function<void(eng::Engine&)> run;
        const char* logged;
    };
    // Nothing here removes the registered hooks, so an earlier one may throw again in a later
    // case's frame. Each check looks for its own message, so extra entries don't disturb it.
    const Case cases[] = {
        {"frame hook, std exception",
         [](eng::Engine& e) {
             e.AddFrameHook(eng::FramePhase::BeforeUpdate, [] { throw std::runtime_error("hook broke"); });
             e.StepFrame();
         },
         "Frame hook threw: hook broke"},
        {"frame hook, other exception",
         [](eng::Engine& e) {
             e.AddFrameHook(eng::FramePhase::EarlyUpdate, [] { throw NotAStdException{}; });
             e.StepFrame();
         },
         "Frame hook threw an unknown exception"},
        {"application listener, other exception",
         [](eng::Engine& e) {
             e.AddApplicationListener([](eng::AppEvent, bool) { throw NotAStdException{}; });
             e.SendApplicationPause(true);
         },
         "Application listener threw an unknown exception"},
        {"start-up hook, other exception",
         [](eng::Engine&) {
             eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "odd", [] { throw NotAStdException{}; });
             eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
         },
         "Start-up hook 'odd' threw an unknown exception"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::LogCapture log;
        EXPECT_NO_THROW(tc.run(engine()));
        EXPECT_TRUE(log.Contains(tc.logged, eng::LogLevel::Error));
    }
}

}  // namespace
