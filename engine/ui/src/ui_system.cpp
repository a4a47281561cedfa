/*
 * Ties the UI's work in each frame to one engine through two frame hooks and holds the state they
 * share. Before the update it places the root canvases and then lets the current event system
 * process input; after the late update it places them again, marks changed layout groups and
 * rebuilds what is pending. Attaching to another engine starts from empty state.
 */
#include "engine/ui/ui_system.hpp"

#include <memory>

#include "engine/scene/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_state.hpp"

namespace eng {

UIState& UI() {
    static UIState state;
    return state;
}

namespace {

// Lives inside the engine's hook functions; when the engine drops its hooks (on destruction)
// the UI forgets it, so the next engine attaches afresh.
struct Detacher {
    explicit Detacher(Engine* e) : engine(e) {}
    Detacher(const Detacher&) = delete;
    Detacher& operator=(const Detacher&) = delete;
    Engine* engine;
    ~Detacher() {
        UIState& s = UI();
        // If another engine has attached since, the state belongs to it and must survive the end
        // of the old hooks.
        if (s.engine != engine) return;
        s = UIState{};
    }
};

}  // namespace

void UISystem::Attach(Engine& engine) {
    UIState& s = UI();
    if (s.engine == &engine) return;
    s = UIState{};
    s.engine = &engine;
    auto detacher = std::make_shared<Detacher>(&engine);
    engine.AddFrameHook(FramePhase::BeforeUpdate, [detacher] {
        // Hooks of an engine that was replaced stay registered there, so each checks that its
        // engine is still the attached one.
        if (UI().engine == detacher->engine) UISystem::EarlyStep();
    });
    engine.AddFrameHook(FramePhase::AfterLateUpdate, [detacher] {
        if (UI().engine == detacher->engine) UISystem::LateStep();
    });
}

void UISystem::EnsureAttached() {
    Engine* e = Engine::Current();
    if (e && UI().engine != e) Attach(*e);
}

bool UISystem::IsAttached() {
    Engine* e = Engine::Current();
    return e && UI().engine == e;
}

void UISystem::UpdateCanvases() {
    RectTransform::FlushPendingCopies();
    auto canvases = UI().canvases;  // placement may enable or disable canvases
    for (auto& h : canvases)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdatePlacement();
}

void UISystem::EarlyStep() {
    UpdateCanvases();
    if (EventSystem* es = EventSystem::Current()) es->Process();
}

void UISystem::LateStep() {
    UpdateCanvases();
    // The loop walks a copy, so the registry may change meanwhile. Groups are marked before
    // RebuildPending so that their layout is done in this same frame.
    auto groups = UI().layoutGroups;
    for (auto& h : groups)
        if (LayoutGroup* g = h.Get(); g && g->IsActiveAndEnabled() && g->ChildrenChanged()) g->SetDirty();
    LayoutRebuilder::RebuildPending();
}

}  // namespace eng
