/*
 * Checks what a copy of a node tree must be: independent of its source, with its handles turned to
 * its own nodes and its Transient members reset. A template is registered as a builder of a
 * detached tree; Resources builds it once, keeps it as a TemplateAsset and copies it for
 * InstantiateTemplate, while eng::Instantiate copies a node or component it is given. Recorders
 * write their hooks to the fixture's journal j, which shows what ran inside the call and what
 * waited for a Step. Where no usable copy can be returned, the expected result is null.
 */
#include <gtest/gtest.h>

#include "engine/core/event.hpp"
#include "engine/core/transient.hpp"
#include "recorder.hpp"

namespace {

using scenetest::Recorder;
using testsupport::Journal;

// A component with references inside and outside its own tree.
class Linked : public eng::Component {
public:
    int value = 0;
    eng::Handle<eng::Node> label;             // inside the tree
    eng::Handle<eng::Node> outside;           // elsewhere in the scene
    std::vector<eng::Handle<Linked>> peers;   // inside, in a container
};

class Instantiation : public testsupport::EngineTest {};

// Makes a detached tree with one recorder on the root and one two levels down. The recorders of a
// copy write to the same journal under the same tags, so a hook run on the template itself would
// show as an extra entry. The active flag goes on the root, and the copy takes it over.
std::unique_ptr<eng::Node> BuildPopup(Journal* j, bool active) {
    auto root = eng::Node::CreateDetached("Popup");
    root->SetActive(active);
    root->AddComponent<Recorder>(j, "root");
    root->CreateChild("content")->CreateChild("btnOk")->AddComponent<Recorder>(j, "button");
    return root;
}

TEST_F(Instantiation, ActiveTemplateWakesAndEnablesInsideTheCall) {
    eng::Resources::RegisterTemplate("UI/Popups/Test", [&] { return BuildPopup(&j, true); });
    eng::Node* canvas = eng::Node::Create("canvas");
    eng::Node* copy = eng::Resources::InstantiateTemplate("UI/Popups/Test", canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), canvas);
    // Hooks run from the root downwards, each Awake followed at once by the same component's
    // OnEnable. Start is not here yet; it needs the Step below.
    EXPECT_EQ(j, (Journal{"root.Awake", "root.OnEnable", "button.Awake", "button.OnEnable"}));
    EXPECT_NE(copy->Find("content/btnOk"), nullptr);
    EXPECT_EQ(copy->Find("content/btnOk")->Path(), "canvas/Popup/content/btnOk");
    j.clear();
    Step();
    EXPECT_EQ(j, (Journal{"root.Start", "button.Start"}));
}

TEST_F(Instantiation, InactiveTemplateIsNotWokenUntilActivated) {
    eng::Resources::RegisterTemplate("UI/Popups/Sleeper", [&] { return BuildPopup(&j, false); });
    eng::Node* copy = eng::Resources::InstantiateTemplate("UI/Popups/Sleeper");
    ASSERT_NE(copy, nullptr);
    Step();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(copy->ActiveSelf());
    copy->SetActive(true);
    EXPECT_EQ(j, (Journal{"root.Awake", "root.OnEnable", "button.Awake", "button.OnEnable"}));
}

TEST_F(Instantiation, TheTemplateIsBuiltOnceAndStaysDetached) {
    int builds = 0;
    eng::Resources::RegisterTemplate("T", [&] {
        ++builds;
        return eng::Node::CreateDetached("T");
    });
    eng::Resources::InstantiateTemplate("T");
    eng::Resources::InstantiateTemplate("T");
    EXPECT_EQ(builds, 1);
    auto asset = eng::Resources::Load<eng::TemplateAsset>("T");
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->Root()->IsInScene());
    // The two roots are the two copies; the template's own tree is detached and adds none.
    EXPECT_EQ(engine().Roots().size(), 2u);
}

TEST_F(Instantiation, HandlesIntoTheCopiedTreeAreRemappedAndOthersKept) {
    eng::Node* elsewhere = eng::Node::Create("elsewhere");
    eng::Node* row = eng::Node::Create("row");
    auto* linked = row->AddComponent<Linked>();
    eng::Node* label = row->CreateChild("label");
    auto* peer = label->AddComponent<Linked>();
    linked->value = 42;
    linked->label = label;
    linked->outside = elsewhere;
    // A handle to a component on the child, held in a vector: the remapping has to reach component
    // handles and container elements as well as plain node fields.
    linked->peers = {peer};

    eng::Node* copy = eng::Instantiate(*row);
    auto* copied = copy->GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, linked);
    EXPECT_EQ(copied->value, 42);
    EXPECT_EQ(copied->label.Get(), copy->Find("label"));
    EXPECT_EQ(copied->outside.Get(), elsewhere);
    ASSERT_EQ(copied->peers.size(), 1u);
    EXPECT_EQ(copied->peers[0].Get(), copy->Find("label")->GetComponent<Linked>());
    // The original is untouched.
    EXPECT_EQ(linked->label.Get(), label);
}

TEST_F(Instantiation, PlacementLocalByDefaultWorldOnRequest) {
    eng::Node* original = eng::Node::Create("original");
    original->SetLocalPosition({1, 2, 0});
    eng::Node* parent = eng::Node::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    // By default the local position is kept, so the parent's offset adds to it: 10 + 1 = 11 in x.
    EXPECT_EQ(eng::Instantiate(*original, parent)->Position(), (eng::Vec3{11, 2, 0}));
    // With true the world position is kept instead: x stays 1 under a parent at 10, which takes a
    // local x of -9.
    EXPECT_EQ(eng::Instantiate(*original, parent, true)->Position(), (eng::Vec3{1, 2, 0}));
    // The position given here is in world space; taken as local, x would come out as 15.
    eng::Node* placed = eng::Instantiate(*original, eng::Vec3{5, 5, 0}, eng::Quat::Identity(), parent);
    EXPECT_EQ(placed->Position(), (eng::Vec3{5, 5, 0}));
}

TEST_F(Instantiation, CopyOfAComponentReturnsTheMatchingComponent) {
    eng::Node* n = eng::Node::Create("card");
    n->AddComponent<Linked>()->value = 1;
    auto* second = n->AddComponent<Linked>();
    second->value = 2;
    // The source node holds two Linked components, so the value 2 shows that the result is the
    // counterpart of the one passed in, not the first of its type, which holds 1.
    Linked* copy = eng::Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 2);
    EXPECT_NE(copy->GetNode(), n);
}

// Template settings next to runtime state, with the defaulted copy every component has.
class Settings : public eng::Component {
public:
    std::string title = "untitled";
    std::vector<int> steps;
    eng::Handle<eng::Node> target;  // inside the tree
    // The defaults differ from zeroed memory, so a reset that skipped the member initialisers
    // would be noticed.
    struct Progress {
        int step = -1;
        std::string note = "idle";
    };
    eng::Transient<bool> closing;
    eng::Transient<Progress> progress;
    eng::Transient<eng::Handle<eng::Node>> focus;
};

TEST_F(Instantiation, EveryFieldIsCopiedAndTransientStateStartsFresh) {
    auto root = eng::Node::CreateDetached("panel");
    eng::Node* label = root->CreateChild("label");
    auto* original = root->AddComponent<Settings>();
    original->title = "Shop";
    original->steps = {1, 2, 3};
    original->target = label;
    // The transient members first get values unlike their defaults; otherwise a copy that kept
    // them could not be told from a fresh one.
    original->closing = true;
    original->progress = Settings::Progress{4, "busy"};
    original->focus = eng::Handle<eng::Node>(label);

    eng::Node* copy = eng::Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Settings>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->title, "Shop");
    EXPECT_EQ(c->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c->target.Get(), copy->GetChild(0));
    EXPECT_FALSE(c->closing);
    EXPECT_EQ(c->progress->step, -1);  // a fresh T, member initialisers included
    EXPECT_EQ(c->progress->note, "idle");
    // The label has a counterpart in the copy, yet this handle is not remapped as target is:
    // Transient drops it.
    EXPECT_TRUE(c->focus->IsAbsent());
    EXPECT_TRUE(original->closing);  // the source keeps its own
    EXPECT_EQ(original->progress->note, "busy");
}

TEST(TransientMember, CopiesAndCopyAssignmentsGiveAFreshValueAndMovesKeepIt) {
    eng::Transient<std::string> held(std::string("state"));
    eng::Transient<std::string> assigned(std::string("old"));
    // Copy assignment does more than skip the transfer: the target loses "old" as well and ends
    // with a fresh string.
    assigned = held;
    EXPECT_EQ(*assigned, "");
    EXPECT_EQ(*eng::Transient<std::string>(held), "");
    assigned = *held;  // the value itself, taken on purpose
    EXPECT_EQ(*assigned, "state");
    eng::Transient<std::string> moved(std::move(held));
    EXPECT_EQ(*moved, "state");
}

TEST_F(Instantiation, MissingTemplateYieldsNone) {
    EXPECT_EQ(eng::Resources::InstantiateTemplate("UI/Popups/Nope"), nullptr);
}

}  // namespace

namespace {

class Clicker : public eng::Component {
public:
    eng::Event<> onClick;
};

class Owner : public eng::Component {
public:
    int clicks = 0;
};

class TemplateEvents : public testsupport::EngineTest {};

TEST_F(TemplateEvents, ListenersWiredThroughHandlesFollowTheCopy) {
    eng::Resources::RegisterTemplate("UI/Popups/WithButton", [] {
        auto root = eng::Node::CreateDetached("Popup");
        auto* owner = root->AddComponent<Owner>();
        auto* button = root->CreateChild("btn")->AddComponent<Clicker>();
        // The listener reaches its owner through a handle in the capture, which is copied and
        // remapped along with the event. A captured raw pointer would stay on the template's
        // Owner, and clicks on the copies would be counted there.
        button->onClick.Add([h = eng::Handle<Owner>(owner)] {
            if (h) ++h->clicks;
        });
        return root;
    });
    eng::Node* a = eng::Resources::InstantiateTemplate("UI/Popups/WithButton");
    eng::Node* b = eng::Resources::InstantiateTemplate("UI/Popups/WithButton");
    a->Find("btn")->GetComponent<Clicker>()->onClick.Invoke();
    EXPECT_EQ(a->GetComponent<Owner>()->clicks, 1);
    EXPECT_EQ(b->GetComponent<Owner>()->clicks, 0);
    auto tmpl = eng::Resources::Load<eng::TemplateAsset>("UI/Popups/WithButton");
    EXPECT_EQ(tmpl->Root()->GetComponent<Owner>()->clicks, 0);
}

}  // namespace

namespace {

using scenetest::Recorder;
using testsupport::Journal;

class InstantiationHooks : public testsupport::EngineTest {};

TEST_F(InstantiationHooks, ACopyDestroyedByItsOwnWakeOrEnableYieldsNull) {
    struct Case {
        const char* name;
        bool inEnable;  // destroy in OnEnable (else in Awake)
        bool wholeCopy; // destroy the copy's root (else the child holding the component)
    };
    const Case cases[] = {
        {"Awake destroys its node, the copy's root", false, true},
        {"OnEnable destroys its node, the copy's root", true, true},
        {"a child's Awake destroys the copy's root", false, false},
        {"a child's OnEnable destroys the copy's root", true, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto original = eng::Node::CreateDetached("Popup");
        // This picks only where the recorder sits. The callback below goes up to Root(), so the
        // whole copy is destroyed in all four rows.
        eng::Node* holder = tc.wholeCopy ? original.get() : original->CreateChild("child");
        auto* rec = holder->AddComponent<Recorder>(&j, "x");
        // Works from the component it is handed, because the callback is copied along with the
        // recorder; a captured pointer would destroy the original instead. The original is
        // detached, so it runs no hooks and survives.
        auto selfDestruct = [](Recorder& self) { eng::DestroyImmediate(self.GetNode()->Root()); };
        (tc.inEnable ? rec->onEnable : rec->onAwake) = selfDestruct;
        EXPECT_EQ(eng::Instantiate(*original), nullptr);
        EXPECT_TRUE(engine().Roots().empty());
    }
}

class Unique : public eng::Component {
public:
    std::unique_ptr<int> data;  // makes the type impossible to copy
};

TEST_F(InstantiationHooks, CopyOfAComponentIsItsOwnCopyWhateverElseTheNodeHolds) {
    struct Case {
        const char* name;
        void (*prepare)(eng::Node*);  // adds what precedes the two Linked components
    };
    // Each row puts something before the two Linked components that the copy may lack, so
    // positions in the two nodes may not line up. If the dying Linked is left out, index 1 holds
    // the value 2 in the source but 3 in the copy, and a lookup by index would return the wrong
    // component.
    const Case cases[] = {
        {"an earlier component being destroyed",
         [](eng::Node* n) { eng::Destroy(n->AddComponent<Linked>()); }},
        {"an earlier component that cannot be copied", [](eng::Node* n) { n->AddComponent<Unique>(); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::LogCapture log;
        eng::Node* n = eng::Node::Create("card");
        tc.prepare(n);
        auto* second = n->AddComponent<Linked>();
        second->value = 2;
        n->AddComponent<Linked>()->value = 3;
        Linked* copy = eng::Instantiate(*second);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->value, 2);
        EXPECT_NE(copy->GetNode(), n);
    }
}

// A component whose copy constructor assigns its handles instead of copying them in place.
class Assigned : public eng::Component {
public:
    Assigned() = default;
    // The handles are default-made first and then set through Handle's assignment, so a remapping
    // done only in Handle's copy constructor would miss them.
    Assigned(const Assigned& other) : eng::Component(other) {
        label = other.label;
        outside = other.outside;
    }
    eng::Handle<eng::Node> label;
    eng::Handle<eng::Node> outside;
};

TEST_F(InstantiationHooks, HandlesAssignedInACopyConstructorAreRemappedToo) {
    eng::Node* elsewhere = eng::Node::Create("elsewhere");
    eng::Node* row = eng::Node::Create("row");
    auto* a = row->AddComponent<Assigned>();
    a->label = row->CreateChild("label");
    a->outside = elsewhere;
    eng::Node* copy = eng::Instantiate(*row);
    auto* copied = copy->GetComponent<Assigned>();
    EXPECT_EQ(copied->label.Get(), copy->Find("label"));
    EXPECT_EQ(copied->outside.Get(), elsewhere);
}

TEST_F(InstantiationHooks, ATemplateBuilderThatReturnsASceneNodeIsRefusedAndTheNodeKept) {
    eng::LogCapture log;
    // Node::Create puts the node in the scene, so this unique_ptr is a second claim on a node the
    // scene already lists. The refusal has to let go of it without deleting, or Roots would keep a
    // dead node.
    eng::Resources::RegisterTemplate("UI/Wrong", [] { return std::unique_ptr<eng::Node>(eng::Node::Create("scene")); });
    EXPECT_EQ(eng::Resources::InstantiateTemplate("UI/Wrong"), nullptr);
    EXPECT_TRUE(log.Contains("must be built with Node::CreateDetached", eng::LogLevel::Error));
    ASSERT_EQ(engine().Roots().size(), 1u);
    EXPECT_EQ(engine().Roots()[0]->Name(), "scene");
}

}  // namespace
