// Hooks that change the tree while the engine walks it: every hook still runs once, in order,
// and nothing is touched after it was freed.

#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.hpp"

namespace {

using scenetest::Recorder;
using testsupport::Journal;

size_t Count(const Journal& j, const std::string& line) { return static_cast<size_t>(std::count(j.begin(), j.end(), line)); }

// Gives j.size() when the line is absent, so a missing line would sort after every present one.
// Callers have to check Count as well.
size_t IndexOf(const Journal& j, const std::string& line) {
    return static_cast<size_t>(std::find(j.begin(), j.end(), line) - j.begin());
}

class TreeChanges : public testsupport::EngineTest {};

// Components a, b, c on one node; a's hook destroys b while the node is activated or deactivated.
TEST_F(TreeChanges, AComponentDestroyedByASiblingDuringAWalkIsSkippedAndTheRestStillRun) {
    struct Case {
        const char* name;
        bool activate;   // the walk activates the node (else it deactivates it)
        bool immediate;  // b is destroyed at once (else at the end of the frame)
        Journal expected;
    };
    const Case cases[] = {
        {"activation, immediate", true, true, {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}},
        {"activation, deferred", true, false, {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}},
        {"deactivation, immediate", false, true, {"a.OnDisable", "b.OnDisable", "b.OnDestroy", "c.OnDisable"}},
        {"deactivation, deferred", false, false, {"a.OnDisable", "b.OnDisable", "c.OnDisable"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::Node* n = eng::Node::Create("n");
        // With the node inactive before the components are added, their Awake is held back until
        // the SetActive under test.
        if (tc.activate) n->SetActive(false);
        auto* a = n->AddComponent<Recorder>(&j, "a");
        // Held through a handle because b may be freed during the walk, when a raw pointer would
        // dangle.
        eng::Handle<Recorder> b(n->AddComponent<Recorder>(&j, "b"));
        auto* c = n->AddComponent<Recorder>(&j, "c", true);
        Step();
        j.clear();
        auto hit = [b, immediate = tc.immediate](Recorder&) {
            if (immediate)
                eng::DestroyImmediate(b);
            else
                eng::Destroy(b);
        };
        (tc.activate ? a->onEnable : a->onDisable) = hit;
        // On activation b is destroyed before it wakes, so it gets no hooks at all, not even
        // OnDestroy. On deactivation it was already awake: an immediate destroy runs its OnDisable
        // and OnDestroy inside the hook of a, before c is reached. A deferred one leaves b in the
        // walk for its OnDisable, and its OnDestroy falls after this comparison.
        n->SetActive(tc.activate);
        EXPECT_EQ(j, tc.expected);
        EXPECT_EQ(c->IsActiveAndEnabled(), tc.activate);
        j.clear();
        Step(0.001);
        // c steps exactly when its node is active.
        EXPECT_EQ(Count(j, "c.Update"), tc.activate ? 1u : 0u);
        eng::DestroyImmediate(n);
        j.clear();
    }
}

// root{r} -> k1{k1}, k2{k2} -> g{g}; one hook destroys part of the tree while the whole tree is
// being destroyed. Every woken component still gets one OnDisable and then one OnDestroy.
TEST_F(TreeChanges, HooksThatDestroyDuringDestructionRunEveryHookOnceAndFreeEverything) {
    // The handles turn false when their nodes are freed, which makes them usable after the
    // destruction. The raw Recorder pointers serve only to set callbacks beforehand.
    struct Tree {
        eng::Handle<eng::Node> root, k1, k2, g;
        Recorder *r = nullptr, *c1 = nullptr, *c2 = nullptr, *cg = nullptr;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the outer lambdas capture nothing. The inner
        // ones copy the handle they need, so the callback holds no reference to the Tree.
        void (*arm)(Tree&);
    };
    const Case cases[] = {
        {"a child's OnDisable destroys its sibling",
         [](Tree& t) { t.c1->onDisable = [h = t.k2](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"a child's OnDestroy destroys its sibling",
         [](Tree& t) { t.c1->onDestroy = [h = t.k2](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"a child's OnDestroy destroys its own node",
         [](Tree& t) { t.c1->onDestroy = [h = t.k1](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"a child's OnDestroy destroys its parent",
         [](Tree& t) { t.c1->onDestroy = [h = t.root](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"a grandchild's OnDestroy destroys the root",
         [](Tree& t) { t.cg->onDestroy = [h = t.root](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"the root's OnDisable destroys the root",
         [](Tree& t) { t.r->onDisable = [h = t.root](Recorder&) { eng::DestroyImmediate(h); }; }},
        {"a component's OnDestroy destroys itself",
         [](Tree& t) { t.c2->onDestroy = [](Recorder& self) { eng::DestroyImmediate(&self); }; }},
    };
    for (const auto& tc : cases) {
        // Each case runs twice: once with the root destroyed inside the call, once at the flush
        // during a Step.
        for (bool deferred : {false, true}) {
            SCOPED_TRACE(std::string(tc.name) + (deferred ? ", deferred" : ", immediate"));
            Tree t;
            eng::Node* root = eng::Node::Create("root");
            eng::Node* k1 = root->CreateChild("k1");
            eng::Node* k2 = root->CreateChild("k2");
            eng::Node* g = k2->CreateChild("g");
            t.root = root, t.k1 = k1, t.k2 = k2, t.g = g;
            t.r = root->AddComponent<Recorder>(&j, "r");
            t.c1 = k1->AddComponent<Recorder>(&j, "k1");
            t.c2 = k2->AddComponent<Recorder>(&j, "k2");
            t.cg = g->AddComponent<Recorder>(&j, "g");
            // Wakes and enables every component, so each is owed an OnDisable and an OnDestroy.
            // The lines written up to here are then dropped.
            Step();
            j.clear();
            tc.arm(t);
            if (deferred) {
                eng::Destroy(root);
                Step();
            } else {
                eng::DestroyImmediate(root);
            }
            for (const char* tag : {"r", "k1", "k2", "g"}) {
                SCOPED_TRACE(tag);
                std::string disable = std::string(tag) + ".OnDisable", destroy = std::string(tag) + ".OnDestroy";
                // The counts come first for a reason: the order check below would also hold if
                // OnDestroy were missing, because IndexOf then returns the journal's size.
                EXPECT_EQ(Count(j, disable), 1u);
                EXPECT_EQ(Count(j, destroy), 1u);
                EXPECT_LT(IndexOf(j, disable), IndexOf(j, destroy));
            }
            // A single handle still valid would mean that a nested destroy made the outer one
            // leave a node behind.
            EXPECT_FALSE(t.root || t.k1 || t.k2 || t.g);
            EXPECT_TRUE(engine().Roots().empty());
            j.clear();
        }
    }
}

// A pool takes an item back when the item is disabled; the screen holding the item is destroyed.
TEST_F(TreeChanges, ANodeMovedOutOfASubtreeBeingDestroyedIsStillDestroyedAndNeverLeftHalfDead) {
    struct Case {
        const char* name;
        bool immediate;
        bool moveOnDisable;  // the item moves itself in its OnDisable (else right after the request)
    };
    const Case cases[] = {
        {"immediate, moved in OnDisable", true, true},
        {"deferred, moved in OnDisable at the flush", false, true},
        {"deferred, moved before the flush", false, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::LogCapture log;
        eng::Node* pool = eng::Node::Create("pool");
        eng::Node* screen = eng::Node::Create("screen");
        eng::Node* item = screen->CreateChild("item");
        auto* rec = item->AddComponent<Recorder>(&j, "item");
        eng::Handle<eng::Node> hItem(item), hPool(pool);
        if (tc.moveOnDisable)
            rec->onDisable = [hItem, hPool](Recorder&) {
                // Runs while the destruction of screen is in progress, so the parent changes under
                // the walk that is about to free the item.
                if (hItem && hPool) hItem->SetParent(hPool.Get(), false);
            };
        Step();
        j.clear();
        if (tc.immediate) {
            eng::DestroyImmediate(screen);
        } else {
            eng::Destroy(screen);
            // Here the call falls between the request and the flush. The item has to be gone
            // afterwards all the same, so being handed to the pool does not rescue it.
            if (!tc.moveOnDisable) item->SetParent(pool, false);
            Step();
        }
        EXPECT_FALSE(hItem);
        EXPECT_EQ(j, (Journal{"item.OnDisable", "item.OnDestroy"}));
        // The pool must not be left with an entry for the freed item.
        EXPECT_EQ(pool->ChildCount(), 0u);
        eng::DestroyImmediate(pool);
        j.clear();
    }
}

TEST_F(TreeChanges, ANodeCannotBeMovedIntoATreeWhoseDestructionIsUnderWay) {
    eng::LogCapture log;
    eng::Node* outsider = eng::Node::Create("outsider");
    outsider->AddComponent<Recorder>(&j, "outsider");
    eng::Node* screen = eng::Node::Create("screen");
    auto* rec = screen->AddComponent<Recorder>(&j, "screen");
    eng::Handle<eng::Node> hOutsider(outsider), hScreen(screen);
    // Runs in the OnDestroy of screen, when the node can still be reached but may take no new
    // children. If the callback did not run, this expectation would be skipped unnoticed; the log
    // check at the end covers that.
    rec->onDestroy = [hOutsider, hScreen](Recorder&) { EXPECT_FALSE(hOutsider->SetParent(hScreen.Get())); };
    Step();
    j.clear();
    eng::DestroyImmediate(screen);
    EXPECT_EQ(j, (Journal{"screen.OnDisable", "screen.OnDestroy"}));
    // The outsider has to come through the refused move unchanged: alive, active and still a root.
    // The check is an ASSERT because the next lines dereference the handle.
    ASSERT_TRUE(hOutsider);
    EXPECT_TRUE(hOutsider->ActiveInHierarchy());
    EXPECT_EQ(hOutsider->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("destruction is under way", eng::LogLevel::Error));
}

class Spawner : public eng::Component {
public:
    std::function<void()>* onUpdate = nullptr;  // owned by the test: the call may free this component
    int updates = 0;

protected:
    // The counter goes up before the call because the call may free this component; no member is
    // touched after it.
    void Update() override {
        ++updates;
        if (onUpdate) (*onUpdate)();
    }
};

TEST_F(TreeChanges, ClearingTheSceneFromAnUpdateEndsTheWalkSafely) {
    auto* first = eng::Node::Create("first")->AddComponent<Spawner>();
    // Eight more spawners share the walk, so clearing the scene removes components that the walk
    // may still have ahead of it.
    for (int i = 0; i < 8; ++i) eng::Node::Create("other")->AddComponent<Spawner>();
    Step();
    eng::Handle<Spawner> fresh;
    // Frees the node whose Update is making this call, then adds a new one during the same walk.
    // The function belongs to the test, so it is not destroyed while it runs.
    std::function<void()> restart = [&] {
        engine().ClearScene();
        fresh = eng::Node::Create("fresh")->AddComponent<Spawner>();
    };
    first->onUpdate = &restart;
    Step();
    ASSERT_TRUE(fresh);
    // The nine old nodes are gone and only "fresh" is left.
    EXPECT_EQ(engine().Roots().size(), 1u);
    Step();
    // Exactly one update after two Steps: a component created during a walk is not updated in that
    // frame but starts in the next.
    EXPECT_EQ(fresh->updates, 1);
}

}  // namespace
