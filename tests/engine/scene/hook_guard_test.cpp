// Whatever a hook or callback throws (a std exception or any other value) is logged with the
// hook's name and never leaves the frame; the next hook still runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/event.hpp"
#include "recorder.hpp"
#include "testsupport/raises.hpp"

namespace {

using scenetest::Recorder;
using testsupport::Journal;

// Throws from the one hook it is told to, with the value it is given.
class Thrower : public eng::Component {
public:
    Thrower(std::string h, std::function<void()> r) : hook(std::move(h)), raise(std::move(r)) {}
    // Compared by content with the names that the overrides below pass to At, so a misspelt name
    // makes the component throw from no hook.
    std::string hook;
    std::function<void()> raise;

protected:
    // One class can stand for a fault in whichever hook a row picks. With hook set to "Start",
    // Awake and OnEnable return normally and only Start calls raise.
    void At(const char* name) {
        if (hook == name) raise();
    }
    void Awake() override { At("Awake"); }
    void OnEnable() override { At("OnEnable"); }
    void Start() override { At("Start"); }
    void FixedUpdate() override { At("FixedUpdate"); }
    void Update() override { At("Update"); }
    void LateUpdate() override { At("LateUpdate"); }
    void OnDisable() override { At("OnDisable"); }
    void OnDestroy() override { At("OnDestroy"); }
    void OnApplicationPause(bool) override { At("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { At("OnApplicationFocus"); }
    void OnApplicationQuit() override { At("OnApplicationQuit"); }
    void OnTransformParentChanged() override { At("OnTransformParentChanged"); }
};

class Host : public eng::Component {};

class HookGuard : public testsupport::EngineTest {
protected:
    // A node whose first component throws from `hook` and whose second records every hook.
    eng::Node* Guarded(const std::string& hook, const std::function<void()>& raise, bool active) {
        eng::Node* n = eng::Node::Create("guarded");
        // The node is switched off before the components go on, because adding to an active node
        // wakes a component inside the call. Both are then in place, thrower first, before either
        // gets a hook, and the Awake and OnEnable rows can fire them with their own trigger.
        n->SetActive(false);
        n->AddComponent<Thrower>(hook, raise);
        // The last argument makes the recorder journal FixedUpdate, Update and LateUpdate too,
        // which the rows for those hooks look for.
        n->AddComponent<Recorder>(&j, "next", true);
        if (active) n->SetActive(true);
        return n;
    }
    void Fresh() {  // a new engine, start-up list and resource table for each case
        // gtest has already called SetUp for the test and will call TearDown after it, so closing
        // first and opening second keeps the pairs matched. The journal is cleared last, so
        // nothing written during the restart stays in it.
        TearDown();
        SetUp();
        j.clear();
    }
    bool Saw(const std::string& entry) const { return std::find(j.begin(), j.end(), entry) != j.end(); }
};

// The callable is taken by value so that it lives in the coroutine's own frame: the body uses it
// after a suspension, when a reference to the caller's argument could already dangle.
eng::Routine ThrowsAfterAFrame(std::function<void()> raise) {
    co_await eng::NextFrame();
    raise();
}

// Here the throw comes out of the condition that the wait evaluates, not out of a statement of the
// routine body.
eng::Routine WaitsOn(std::function<void()> raise) {
    co_await eng::WaitUntil([raise] {
        raise();
        return true;
    });
}

// Loops without an end of its own, adding the tag once per resumption. The journal is held by
// reference and must outlive the routine.
eng::Routine Notes(Journal& j, std::string tag) {
    for (;;) {
        co_await eng::NextFrame();
        j.push_back(tag);
    }
}

TEST_F(HookGuard, AnythingAHookOrCallbackThrowsIsLoggedWithItsNameAndTheNextOneRuns) {
    // `run` makes the hook throw and returns the journal entry of the hook that runs after it.
    struct Case {
        const char* name;
        std::function<std::string(const std::function<void()>&)> run;
        const char* logged;  // the start of the error line: the hook's name
    };
    // Builds the run function of a component hook row. The inner lambda is stored in the table and
    // called after this one has returned, so it captures the arguments by value. The entry it
    // returns uses the recorder's wording, which can differ from the hook's name:
    // OnApplicationPause is looked for as "next.Pause(true)".
    auto lifecycle = [this](const char* hook, const char* next, bool active, std::function<void(eng::Node*)> trigger) {
        return [=, this](const std::function<void()>& raise) {
            eng::Node* n = Guarded(hook, raise, active);
            trigger(n);
            return std::string("next.") + next;
        };
    };
    // Runs the routine made by `make` beside one that notes every frame.
    auto routine = [this](const char* name, eng::Routine (*make)(std::function<void()>)) {
        return [=, this](const std::function<void()>& raise) {
            // Both routines belong to one component, so a fault in the first that also stopped its
            // neighbours would show as a missing entry.
            Host* h = eng::Node::Create("host")->AddComponent<Host>();
            h->StartRoutine(name, make(raise));
            h->StartRoutine(Notes(j, "next routine"));
            Steps(2);
            return std::string("next routine");
        };
    };
    auto activate = [](eng::Node* n) { n->SetActive(true); };
    // At 0.02 s the frame includes a fixed step, so this one trigger serves the Start,
    // FixedUpdate, Update and LateUpdate rows.
    auto frame = [this](eng::Node*) { Step(0.02); };
    // The Awake and OnEnable rows start from an inactive node, since activation is what fires
    // them; the other component rows need a node that is already awake. The reparenting row
    // expects 'other/guarded' because the path in the log is the one after the move.
    const Case cases[] = {
        {"Awake", lifecycle("Awake", "Awake", false, activate), "Awake of a component on 'guarded'"},
        {"OnEnable", lifecycle("OnEnable", "OnEnable", false, activate), "OnEnable of a component on 'guarded'"},
        {"Start", lifecycle("Start", "Start", true, frame), "Start of a component on 'guarded'"},
        {"FixedUpdate", lifecycle("FixedUpdate", "FixedUpdate", true, frame),
         "FixedUpdate of a component on 'guarded'"},
        {"Update", lifecycle("Update", "Update", true, frame), "Update of a component on 'guarded'"},
        {"LateUpdate", lifecycle("LateUpdate", "LateUpdate", true, frame), "LateUpdate of a component on 'guarded'"},
        {"OnDisable", lifecycle("OnDisable", "OnDisable", true, [](eng::Node* n) { n->SetActive(false); }),
         "OnDisable of a component on 'guarded'"},
        {"OnDestroy", lifecycle("OnDestroy", "OnDestroy", true, [](eng::Node* n) { eng::DestroyImmediate(n); }),
         "OnDestroy of a component on 'guarded'"},
        {"OnApplicationPause",
         lifecycle("OnApplicationPause", "Pause(true)", true,
                   [this](eng::Node*) { engine().SendApplicationPause(true); }),
         "OnApplicationPause of a component on 'guarded'"},
        {"OnApplicationFocus",
         lifecycle("OnApplicationFocus", "Focus(true)", true,
                   [this](eng::Node*) { engine().SendApplicationFocus(true); }),
         "OnApplicationFocus of a component on 'guarded'"},
        {"OnApplicationQuit",
         lifecycle("OnApplicationQuit", "Quit", true, [this](eng::Node*) { engine().SendApplicationQuit(); }),
         "OnApplicationQuit of a component on 'guarded'"},
        {"OnTransformParentChanged",
         lifecycle("OnTransformParentChanged", "ParentChanged", true,
                   [](eng::Node* n) { n->SetParent(eng::Node::Create("other")); }),
         "OnTransformParentChanged of a component on 'other/guarded'"},
        {"frame hook",
         [this](const std::function<void()>& raise) {
             engine().AddFrameHook(eng::FramePhase::BeforeUpdate, raise);
             engine().AddFrameHook(eng::FramePhase::BeforeUpdate, [this] { j.push_back("next hook"); });
             Step();
             return std::string("next hook");
         },
         "Frame hook"},
        {"application listener",
         [this](const std::function<void()>& raise) {
             engine().AddApplicationListener([raise](eng::AppEvent, bool) { raise(); });
             engine().AddApplicationListener([this](eng::AppEvent, bool) { j.push_back("next listener"); });
             engine().SendApplicationPause(true);
             return std::string("next listener");
         },
         "Application listener"},
        {"start-up hook",
         [this](const std::function<void()>& raise) {
             eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "odd", raise);
             eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "next", [this] { j.push_back("next"); });
             eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
             return std::string("next");
         },
         "Start-up hook 'odd'"},
        {"routine", routine("bad", ThrowsAfterAFrame), "Routine 'bad'"},
        {"routine wait condition", routine("waiting", WaitsOn), "Routine 'waiting'"},
        {"task completion callback",
         [this](const std::function<void()>& raise) {
             eng::TaskSource<int> source;
             source.GetTask().OnComplete([raise](const eng::Task<int>&) { raise(); });
             source.GetTask().OnComplete([this](const eng::Task<int>&) { j.push_back("next callback"); });
             source.SetValue(1);
             return std::string("next callback");
         },
         "Task completion callback"},
        {"task completion callback on a done task",
         [this](const std::function<void()>& raise) {
             // The task is complete before a callback is attached, and no frame follows, so
             // OnComplete itself has to run the callback and contain the throw.
             eng::Task<int> done = eng::Task<int>::FromValue(1);
             done.OnComplete([raise](const eng::Task<int>&) { raise(); });
             done.OnComplete([this](const eng::Task<int>&) { j.push_back("next callback"); });
             return std::string("next callback");
         },
         "Task completion callback"},
        {"event listener",
         [this](const std::function<void()>& raise) {
             eng::Event<int> event;
             event.Add([raise](int) { raise(); });
             event.Add([this](int) { j.push_back("next listener"); });
             event.Invoke(1);
             return std::string("next listener");
         },
         "Event listener"},
        {"resource builder",
         [this](const std::function<void()>& raise) {
             // No second builder follows this one, so the sign of survival is that Load comes back
             // empty, which the row journals itself.
             eng::Resources::RegisterTemplate("bad", [raise]() -> std::unique_ptr<eng::Node> {
                 raise();
                 return nullptr;
             });
             if (!eng::Resources::Load<eng::TemplateAsset>("bad")) j.push_back("refused");
             return std::string("refused");
         },
         "Resources: making 'bad'"},
    };
    for (const auto& tc : cases)
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(tc.name) + ", " + raise.name);
            // Without this, hooks, entries and the template name "bad" from an earlier pair would
            // carry over into this one.
            Fresh();
            eng::LogCapture log;
            std::string next;
            EXPECT_NO_THROW(next = tc.run(raise.fn));
            EXPECT_TRUE(Saw(next));
            EXPECT_TRUE(log.Contains(std::string(tc.logged) + raise.logged, eng::LogLevel::Error));
            // Clearing first means the entry checked below comes from the step that follows. The
            // quit row is checked too, so a throw from OnApplicationQuit must leave an engine that
            // still steps.
            j.clear();
            eng::Node::Create("witness")->AddComponent<Recorder>(&j, "witness", true);
            EXPECT_NO_THROW(Step());
            EXPECT_TRUE(Saw("witness.Update"));  // the frame goes on
        }
}

}  // namespace
