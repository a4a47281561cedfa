/*
 * Pins down when component hooks run and in what order, mostly by comparing the whole journal
 * after a change to the scene. Adding to an active node, activating, reparenting and immediate
 * destruction run their hooks inside the call; Start, the frame steps and deferred destruction
 * wait for a Step. Recorder appends "tag.Hook" to the fixture's journal j, which keeps growing, so
 * tests clear it between phases, and its callbacks let a test change the tree in the middle of a
 * hook. The tests at the end cover calls from another thread and overridden frame steps.
 */
#include <gtest/gtest.h>

#include <thread>

#include "recorder.hpp"

namespace {

using scenetest::Recorder;
using testsupport::Journal;

class Lifecycle : public testsupport::EngineTest {};

TEST_F(Lifecycle, AddToActiveNodeWakesAndEnablesInsideTheCallAndStartsBeforeTheFirstUpdate) {
    eng::Node* n = eng::Node::Create("n");
    auto* r = n->AddComponent<Recorder>(&j, "a", true);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    EXPECT_FALSE(r->HasStarted());
    Step(0.01);  // below the fixed delta: no fixed step yet
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    // After the earlier 0.01 s this frame gets one fixed step, run before Update. Start is not
    // repeated.
    Step(0.02);
    EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveNodeDefersWakeUntilActivationWhichCascadesInHierarchyOrder) {
    eng::Node* root = eng::Node::Create("root");
    root->SetActive(false);
    eng::Node* child = root->CreateChild("child");
    eng::Node* grandchild = child->CreateChild("grandchild");
    root->AddComponent<Recorder>(&j, "root1");
    root->AddComponent<Recorder>(&j, "root2");
    child->AddComponent<Recorder>(&j, "child");
    grandchild->AddComponent<Recorder>(&j, "grand");
    Step();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());

    root->SetActive(true);
    // Depth first: a node's components in the order they were added, then its children. Each
    // component gets Awake and OnEnable together, so root2.Awake comes after root1.OnEnable and
    // not beside the other Awakes.
    EXPECT_EQ(j, (Journal{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                          "child.OnEnable", "grand.Awake", "grand.OnEnable"}));
    j.clear();
    root->SetActive(false);
    EXPECT_EQ(j, (Journal{"root1.OnDisable", "root2.OnDisable", "child.OnDisable", "grand.OnDisable"}));
    j.clear();
    child->SetActive(false);
    root->SetActive(true);  // child stays inactive by its own flag
    // These components have woken already, so reactivation brings OnEnable alone.
    EXPECT_EQ(j, (Journal{"root1.OnEnable", "root2.OnEnable"}));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentStillWakesButNeitherEnablesNorStarts) {
    eng::Node* n = eng::Node::Create("n");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>(&j, "a", true);
    r->SetEnabled(false);
    n->SetActive(true);
    Step(0.001);
    EXPECT_EQ(j, (Journal{"a.Awake"}));
    r->SetEnabled(true);
    Step(0.01);
    // Awake is not repeated. The two frames total 0.011 s, still short of a fixed step, so no
    // FixedUpdate is listed.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentDeactivatedByItsOwnEnableGetsStartWhenNextEnabled) {
    eng::Node* n = eng::Node::Create("n");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>(&j, "a");
    // Without the flag the second activation would switch the node off again, and Start would be
    // held back once more.
    bool once = true;
    r->onEnable = [&](Recorder& self) {
        if (once) {
            once = false;
            self.GetNode()->SetActive(false);
        }
    };
    n->SetActive(true);
    Step();
    // The component had been enabled, so it gets its OnDisable. The pending Start is held back,
    // not lost: it arrives after the next OnEnable.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(r->HasStarted());
    n->SetActive(true);
    Step();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstFixedStepOrUpdate) {
    eng::Node* n = eng::Node::Create("n");
    auto* spawner = n->AddComponent<Recorder>(&j, "spawner");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder& self) {
        if (!spawned) {
            spawned = true;
            self.GetNode()->AddComponent<Recorder>(&j, "late", true);
        }
    };
    Step(0.005);
    // The newcomer wakes inside AddComponent but gets nothing more from this frame, not even its
    // LateUpdate.
    EXPECT_EQ(j, (Journal{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "late.Awake", "late.OnEnable"}));
    j.clear();
    Step(0.02);
    // 0.005 + 0.02 s is enough for one fixed step, and Start still comes before it.
    EXPECT_EQ(j, (Journal{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DeferredDestroyRunsHooksAtTheEndOfTheFrameAndHandlesTestAbsentOnlyAfterTheFlush) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* child = parent->CreateChild("child");
    parent->AddComponent<Recorder>(&j, "p");
    auto* c = child->AddComponent<Recorder>(&j, "c", true);
    Step();
    j.clear();
    eng::Handle<eng::Node> hp(parent), hc(child);
    eng::Handle<Recorder> hr(c);
    eng::Destroy(parent);
    eng::Destroy(parent);  // idempotent
    // Between the request and the end of the frame the objects still exist: the handles hold,
    // parent and child component are marked, and no hook has run.
    EXPECT_TRUE(hp && hc && hr);
    EXPECT_TRUE(parent->IsBeingDestroyed());
    EXPECT_TRUE(c->IsBeingDestroyed());
    EXPECT_TRUE(j.empty());
    Step();
    // No more steps once destruction was requested; disable top-down, destroy children first.
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
}

TEST_F(Lifecycle, ImmediateDestroyRunsEveryHookOverTheSubtreeBeforeReturning) {
    eng::Node* parent = eng::Node::Create("parent");
    parent->AddComponent<Recorder>(&j, "p");
    parent->CreateChild("child")->AddComponent<Recorder>(&j, "c");
    eng::Handle<eng::Node> h(parent);
    j.clear();
    eng::DestroyImmediate(parent);
    // The same order as the deferred form, but with no Step: the hooks have run and the handle is
    // empty when the call returns.
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_TRUE(engine().Roots().empty());
}

TEST_F(Lifecycle, DuplicateThatDestroysItselfInAwakeGetsNoEnableAndNoStart) {
    eng::Node* n = eng::Node::Create("dup");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>(&j, "dup");
    r->onAwake = [](Recorder& self) { eng::Destroy(self.GetNode()); };
    n->SetActive(true);
    Step();
    // It was never enabled, so there is no OnDisable to pair; it did wake, so it gets OnDestroy.
    EXPECT_EQ(j, (Journal{"dup.Awake", "dup.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentAloneLeavesItsNode) {
    eng::Node* n = eng::Node::Create("n");
    auto* a = n->AddComponent<Recorder>(&j, "a");
    n->AddComponent<Recorder>(&j, "b");
    j.clear();
    eng::Destroy(a);
    EXPECT_EQ(n->GetComponents<Recorder>().size(), 1u);  // queries skip what is being destroyed
    Step();
    // Component a was enabled when added, so it still gets OnDisable, but the request cancels its
    // pending Start. Its last hooks come after b.Start, at the end of the frame.
    EXPECT_EQ(j, (Journal{"b.Start", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(n->Components().size(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
    eng::Node* n = eng::Node::Create("n");
    eng::Handle<eng::Node> h(n);
    eng::Destroy(n, 0.5);
    Steps(20, 0.02);  // 0.4 s
    EXPECT_TRUE(h);
    // 26 frames of 0.02 s make 0.52 s, past the 0.5 s delay.
    Steps(6, 0.02);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, ExceptionsFromHooksAreLoggedAndTheFrameGoesOn) {
    eng::LogCapture log;
    eng::Node* n = eng::Node::Create("thrower");
    auto* bad = n->AddComponent<Recorder>(&j, "bad");
    n->AddComponent<Recorder>(&j, "good", true);
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Step(0.01);
    EXPECT_TRUE(log.Contains("Update of a component on 'thrower' threw: boom", eng::LogLevel::Error));
    EXPECT_NE(std::find(j.begin(), j.end(), "good.Update"), j.end());
}

TEST_F(Lifecycle, ApplicationEventsReachWokenComponentsOnActiveNodesThenTheListeners) {
    eng::Node* on = eng::Node::Create("on");
    on->AddComponent<Recorder>(&j, "on");
    eng::Node* off = eng::Node::Create("off");
    off->AddComponent<Recorder>(&j, "off");
    // Switched off after it has woken, so its silence below comes from the node's state and not
    // from a missing Awake.
    off->SetActive(false);
    engine().AddApplicationListener([this](eng::AppEvent event, bool value) {
        const char* name = event == eng::AppEvent::Pause ? "Pause" : event == eng::AppEvent::Focus ? "Focus" : "Quit";
        j.push_back(std::string("listener.") + name + (value ? "(true)" : "(false)"));
    });
    j.clear();
    engine().SendApplicationFocus(false);
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    engine().SendApplicationQuit();
    engine().SendApplicationQuit();  // once only
    // For each event the component's entry precedes the listener's. The component's quit hook
    // takes no value, while the listener is passed true.
    EXPECT_EQ(j, (Journal{"on.Focus(false)", "listener.Focus(false)", "on.Pause(true)", "listener.Pause(true)",
                          "on.Pause(false)", "listener.Pause(false)", "on.Quit", "listener.Quit(true)"}));
}

TEST_F(Lifecycle, ReparentingNotifiesAndFollowsTheNewParentsActiveState) {
    eng::Node* a = eng::Node::Create("a");
    eng::Node* b = eng::Node::Create("b");
    b->SetActive(false);
    eng::Node* child = a->CreateChild("child");
    child->AddComponent<Recorder>(&j, "c");
    j.clear();
    ASSERT_TRUE(child->SetParent(b));
    // The parent change is reported first, while the component is still enabled; losing the active
    // parent then disables it, all inside SetParent.
    EXPECT_EQ(j, (Journal{"c.ParentChanged", "c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(b->SetParent(child));  // a cycle is refused
}

TEST_F(Lifecycle, DetachedTreesRunNoHooks) {
    auto tmpl = eng::Node::CreateDetached("tmpl");
    tmpl->AddComponent<Recorder>(&j, "t");
    tmpl->SetActive(false);
    tmpl->SetActive(true);
    Step();
    EXPECT_TRUE(j.empty());
    // The node's own flag is on, yet a detached node does not count as active.
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_NE(tmpl->GetComponentInChildren<Recorder>(), nullptr);  // still searchable while built
}

TEST_F(Lifecycle, TreeChangesDuringAWalkAreSafe) {
    eng::Node* root = eng::Node::Create("root");
    root->SetActive(false);
    auto* first = root->CreateChild("first")->AddComponent<Recorder>(&j, "first");
    eng::Node* second = root->CreateChild("second");
    second->AddComponent<Recorder>(&j, "second");
    // Enabling the first child destroys the second one at once: the walk must skip it.
    first->onEnable = [second](Recorder&) { eng::DestroyImmediate(second); };
    root->SetActive(true);
    // The second recorder never woke, so destroying it adds nothing to the journal, not even
    // OnDestroy.
    EXPECT_EQ(j, (Journal{"first.Awake", "first.OnEnable"}));
    EXPECT_EQ(root->ChildCount(), 1u);
}

}  // namespace

namespace {

class MainThreadOnly : public testsupport::EngineTest {};

TEST_F(MainThreadOnly, TreeCallsFromAnotherThreadAreRefused) {
    eng::LogCapture log;
    eng::Node* n = eng::Node::Create("n");
    eng::Node* made = nullptr;
    // Joined at once, so the worker is done before the checks read made and n.
    std::thread([&] {
        made = eng::Node::Create("from a worker");
        n->SetActive(false);
        eng::Destroy(n);
    }).join();
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(n->ActiveSelf());
    EXPECT_FALSE(n->IsBeingDestroyed());
    EXPECT_TRUE(log.Contains("Node::Create refused: scene objects belong to the main thread", eng::LogLevel::Error));
}

}  // namespace

namespace {

// The default per-frame steps only mark a step as not overridden; an override that reached one
// through a base without a step of its own would stop being stepped after one frame. They
// cannot be reached from a derived class at all.
class StepProbe : public eng::Component {
public:
    // Self keeps the expressions below dependent on a template parameter, so an inaccessible call
    // makes requires yield false. Written with the plain class, it would be a compile error
    // instead.
    template <class Self = StepProbe>
    static constexpr bool CanCallADefaultStep() {
        // The qualified calls name Component's own versions, with access checked as from a derived
        // class. One reachable step is enough to make the result true and stop the build at the
        // assertion.
        return requires(Self& s) { s.eng::Component::Update(); } ||
               requires(Self& s) { s.eng::Component::FixedUpdate(); } ||
               requires(Self& s) { s.eng::Component::LateUpdate(); };
    }
};
static_assert(!StepProbe::CanCallADefaultStep());

class BaseStep : public eng::Component {
public:
    int baseUpdates = 0;

protected:
    void Update() override { ++baseUpdates; }
};

class DerivedStep : public BaseStep {
public:
    int updates = 0;

protected:
    void Update() override {
        // This names a step that BaseStep wrote itself, so it is reachable, unlike Component's
        // default, and adds to baseUpdates.
        BaseStep::Update();
        ++updates;
    }
};

class DerivedSteps : public testsupport::EngineTest {};

TEST_F(DerivedSteps, AnOverrideThatCallsItsBasesOwnStepRunsEveryFrame) {
    auto* d = eng::Node::Create("d")->AddComponent<DerivedStep>();
    Step();
    Step();
    Step();
    // A component dropped from stepping after its first frame would show 1 here, not 3.
    EXPECT_EQ(d->updates, 3);
    EXPECT_EQ(d->baseUpdates, 3);
}

}  // namespace
