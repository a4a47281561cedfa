/*
 * Checks that a Handle to a node or component reads as empty once its object is gone, however it
 * was destroyed, and that a reused slot doesn't bring it back. An ObjectId pairs a slot index with
 * a generation, and resolving an outdated pair gives null. The tests also separate three
 * questions: whether the object still exists, whether its destruction has been requested, and
 * whether two handles name the same object.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace {

class Thing : public eng::Component {
public:
    static eng::Handle<Thing> Instance;  // a class-wide static, as singletons keep them

protected:
    // Awake has run by the time AddComponent returns, so tests can read Instance right away.
    void Awake() override { Instance = this; }
};
eng::Handle<Thing> Thing::Instance;

class Handles : public testsupport::EngineTest {};

TEST_F(Handles, AbsentAfterEveryKindOfDestruction) {
    struct Case {
        const char* name;
        std::function<void(eng::Node*, testsupport::EngineTest*)> destroy;
    };
    // The first case only requests the destruction and needs the Step below to carry it out. The
    // last three reach the node by other routes: directly, through its parent, and with the whole
    // scene.
    const Case cases[] = {
        {"deferred, after the flush", [](eng::Node* n, testsupport::EngineTest*) { eng::Destroy(n); }},
        {"immediate", [](eng::Node* n, testsupport::EngineTest*) { eng::DestroyImmediate(n); }},
        {"parent destroyed", [](eng::Node* n, testsupport::EngineTest*) { eng::DestroyImmediate(n->Parent()); }},
        {"scene cleared", [](eng::Node*, testsupport::EngineTest* t) { t->engine().ClearScene(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* parent = eng::Node::Create("parent");
        eng::Node* n = parent->CreateChild("n");
        n->AddComponent<Thing>();
        eng::Handle<eng::Node> hn(n);
        // Held through the base type, to show that expiry doesn't depend on the handle's static
        // type.
        eng::Handle<eng::Component> hc(n->GetComponent<Thing>());
        ASSERT_TRUE(Thing::Instance);
        c.destroy(n, this);
        Step();
        EXPECT_FALSE(hn);
        EXPECT_FALSE(hc);
        EXPECT_FALSE(Thing::Instance);
        EXPECT_TRUE(hn == nullptr);
        EXPECT_EQ(hn.Get(), nullptr);
    }
}

TEST_F(Handles, SlotReuseNeverRevivesAnOldHandle) {
    eng::Node* a = eng::Node::Create("a");
    eng::Handle<eng::Node> old(a);
    eng::ObjectId oldId = a->Id();
    eng::DestroyImmediate(a);
    // The freed slot is the first to be reused.
    eng::Node* b = eng::Node::Create("b");
    EXPECT_EQ(b->Id().index, oldId.index);
    // The index is the same, so the generation alone tells the new object from the old one.
    EXPECT_NE(b->Id().generation, oldId.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(eng::ObjectRegistry::Resolve(oldId), nullptr);
}

TEST_F(Handles, StaticInstanceOutlivesTheEngine) {
    eng::Node::Create("t")->AddComponent<Thing>();
    ASSERT_TRUE(Thing::Instance);
    // Destroys the engine while the static handle lives on. Reading the handle afterwards must
    // give empty and not reach into the destroyed scene.
    engine_.reset();
    EXPECT_FALSE(Thing::Instance);
}

TEST_F(Handles, CastAndCompare) {
    eng::Node* n = eng::Node::Create("n");
    Thing* t = n->AddComponent<Thing>();
    eng::Handle<eng::Component> base(t);
    EXPECT_EQ(eng::HandleCast<Thing>(base).Get(), t);
    // A cast to a type that the object doesn't have gives an empty handle.
    EXPECT_FALSE(eng::HandleCast<scenetest::Recorder>(base));
    eng::Handle<Thing> same(t);
    EXPECT_TRUE(same == eng::Handle<Thing>(Thing::Instance));
}

TEST_F(Handles, LiveEndsAtTheDestroyRequestWhileGetLastsUntilTheFlush) {
    eng::Node* n = eng::Node::Create("n");
    eng::Handle<Thing> h(n->AddComponent<Thing>());
    EXPECT_TRUE(h.Live());
    EXPECT_EQ(h.GetLive(), h.Get());
    eng::Destroy(n);  // the component goes with its node
    // Destroy is deferred: until the flush in Step, Get still returns the component, while Live
    // and GetLive already treat it as gone.
    EXPECT_NE(h.Get(), nullptr);
    EXPECT_FALSE(h.Live());
    EXPECT_EQ(h.GetLive(), nullptr);
    Step();
    EXPECT_FALSE(h.Live());
    EXPECT_FALSE(eng::Handle<Thing>().Live());
}

TEST_F(Handles, EqualityIsIdentityWhileAGoneObjectStillEqualsNull) {
    eng::Handle<eng::Node> a(eng::Node::Create("a"));
    eng::Handle<eng::Node> b(eng::Node::Create("b"));
    const eng::Handle<eng::Node> aAgain = a;
    eng::DestroyImmediate(a.Get());
    eng::DestroyImmediate(b.Get());
    EXPECT_TRUE(a == nullptr);
    EXPECT_TRUE(a == static_cast<const eng::Node*>(nullptr));
    // Two handles compare by the object they were made for, even after it is gone. So a equals its
    // copy, but not b or a default handle, although all of them read as null.
    EXPECT_TRUE(a == aAgain);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == eng::Handle<eng::Node>());
    // SameTarget compares what the handles resolve to now, so two expired handles count as the
    // same.
    EXPECT_TRUE(eng::SameTarget(a, b));  // both resolve to nothing
    EXPECT_TRUE(eng::SameTarget(a, eng::Handle<eng::Node>()));
}

}  // namespace
