/*
 * Queues layouts that need work and runs them from the outermost root inwards. A mark climbs to
 * the topmost connected layout group and puts that root in the shared UI state; RebuildPending
 * later takes the queue and rebuilds each root. A rebuild settles widths completely before
 * heights, with sizes gathered from children up and applied from parents down. Callbacks may
 * destroy nodes at many points, so handles are held across calls and tested again.
 */
#include "engine/ui/layout_rebuilder.hpp"

#include <algorithm>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_kinds.hpp"
#include "ui_state.hpp"

namespace eng {

namespace {

using ui_detail::HasActive;

// The kinds of the node's active, enabled components together.
uint32_t ActiveKinds(const Node* n) {
    uint32_t kinds = 0;
    for (auto& c : n->Components())
        if (c->IsActiveAndEnabled()) kinds |= ui_detail::KindsOf(c.get());
    return kinds;
}

// The active, enabled components of a kind.
std::vector<Handle<Component>> ActiveOfKind(const Node* n, uint32_t kind) {
    // Handles are collected before anything is called, since a callback may add or remove
    // components and would upset a walk over the live list.
    std::vector<Handle<Component>> out;
    for (auto& c : n->Components())
        if (ui_detail::Is(c.get(), kind) && c->IsActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

// A copy of the child list by handle, so callers can recurse while children are destroyed or
// moved.
std::vector<Handle<RectTransform>> ChildRects(const Node* n) {
    std::vector<Handle<RectTransform>> children;
    children.reserve(n->ChildCount());
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (RectTransform* c = ui_detail::RectOf(n->GetChild(i))) children.emplace_back(c);
    return children;
}

// Counts ancestors, so a node without a parent has depth 0.
int Depth(const Node* n) {
    int d = 0;
    for (n = n->Parent(); n; n = n->Parent()) ++d;
    return d;
}

enum class Pass { Horizontal, Vertical };

// Layout input, children first; the walk goes below a node only when it is a layout group.
void Calculate(RectTransform* rect, Pass pass) {
    // Children go first because a group's sums read the values its children have just calculated.
    Node* n = rect->GetNode();
    if (!n->ActiveInHierarchy()) return;
    const uint32_t kinds = ActiveKinds(n);
    if (!(kinds & (ui_detail::kLayoutGroup | ui_detail::kLayoutElement))) return;
    Handle<Node> self(n);
    if (kinds & ui_detail::kLayoutGroup)
        for (auto& h : ChildRects(n))
            if (RectTransform* c = h.Get()) Calculate(c, pass);
    // A child's calculation may have destroyed this node, so n must not be read until the handle
    // has been tested.
    if (!self) return;
    for (auto& h : ActiveOfKind(n, ui_detail::kLayoutElement))
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) {
            auto* e = dynamic_cast<ILayoutElement*>(c);
            pass == Pass::Horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
        }
}

// Layout control, parents first: self controllers, then the other controllers, then children.
void Control(RectTransform* rect, Pass pass) {
    // Parents go first because a child can divide its own space only after its parent has given it
    // a size.
    Node* n = rect->GetNode();
    if (!n->ActiveInHierarchy()) return;
    if (!(ActiveKinds(n) & ui_detail::kLayoutController)) return;
    Handle<Node> self(n);
    auto controllers = ActiveOfKind(n, ui_detail::kLayoutController);
    auto run = [&](bool selfControllers) {
        for (auto& h : controllers) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* ctl = dynamic_cast<ILayoutController*>(c);
            // Self controllers run in the first round, as they may resize this rectangle, and the
            // other controllers then share out that new size among the children.
            if (ui_detail::Is(c, ui_detail::kLayoutSelfController) != selfControllers) continue;
            pass == Pass::Horizontal ? ctl->SetLayoutHorizontal() : ctl->SetLayoutVertical();
        }
    };
    run(true);
    run(false);
    if (!self) return;
    for (auto& h : ChildRects(n))
        if (RectTransform* c = h.Get()) Control(c, pass);
}

void Rebuild(RectTransform* rect) {
    Handle<RectTransform> h(rect);
    // Listed as running so that MarkLayoutForRebuild drops marks for this same root; without it,
    // sizes set by the pass could queue the root again.
    UI().passRoots.push_back(h);
    // The order matters: a height may depend on a finished width, as a grid's row count does. The
    // root is tested between steps because any of them may destroy it.
    Calculate(rect, Pass::Horizontal);
    if (h) Control(h.Get(), Pass::Horizontal);
    if (h) Calculate(h.Get(), Pass::Vertical);
    if (h) Control(h.Get(), Pass::Vertical);
    UI().passRoots.pop_back();
}

// Rounds of one layout step: a pass may resize the root of another layout (a group below a plain
// rectangle), which then runs in the next round; a layout that keeps changing waits for the next step.
constexpr int kMaxRounds = 8;

// A counter rather than a flag, since a forced rebuild can start inside another one, and the inner
// scope must not end the outer.
struct RebuildScope {
    RebuildScope() { ++UI().rebuildDepth; }
    ~RebuildScope() { --UI().rebuildDepth; }
};

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || rect->IsBeingDestroyed()) return;
    UISystem::EnsureAttached();
    RectTransform* root = rect;
    // Climbs while the direct parent has an active layout group: a label in a row inside a column
    // marks the column. The first parent without one ends the climb.
    for (RectTransform* p = root->ParentRect(); p && HasActive(p->GetNode(), ui_detail::kLayoutGroup); p = p->ParentRect())
        root = p;
    // A root without an active controller has nothing that would place or size it, so it is not
    // queued.
    if (!HasActive(root->GetNode(), ui_detail::kLayoutController)) return;
    // A running pass sets everything it reaches; only roots other than its own are queued.
    for (auto& h : UI().passRoots)
        if (h.Get() == root) return;
    RegisterHandle(UI().dirtyLayouts, root);
}

// Runs at once on the given rectangle, without climbing to a root or taking anything out of the
// queue.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    RectTransform::FlushPendingCopies();
    RebuildScope scope;
    Rebuild(rect);
}

void LayoutRebuilder::RebuildPending() {
    if (IsRebuilding()) return;
    for (int round = 0; round < kMaxRounds && !UI().dirtyLayouts.empty(); ++round) {
        std::vector<Handle<RectTransform>> roots;
        // The queue is emptied before the work starts, so marks made during this round collect for
        // the next one.
        roots.swap(UI().dirtyLayouts);
        std::vector<std::pair<int, RectTransform*>> order;
        for (auto& h : roots)
            if (RectTransform* r = h.Get(); r && r->GetNode()->ActiveInHierarchy())
                order.emplace_back(Depth(r->GetNode()), r);
        if (order.empty()) continue;
        // Shallow roots run first, because they may resize deeper ones. Roots of equal depth keep
        // the order in which they were queued.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // The raw pointers hold until the first rebuild runs callbacks, so they are turned back
        // into handles beforehand.
        std::vector<Handle<RectTransform>> handles;
        for (auto& [d, r] : order) handles.emplace_back(r);
        RebuildScope scope;
        for (auto& h : handles)
            if (RectTransform* r = h.Get()) Rebuild(r);
    }
}

bool LayoutRebuilder::IsRebuilding() noexcept { return UI().rebuildDepth > 0; }

// Roots destroyed since they were marked stay in the queue until the next round but are not
// counted.
size_t LayoutRebuilder::PendingCount() {
    size_t n = 0;
    for (auto& h : UI().dirtyLayouts)
        if (h) ++n;
    return n;
}

}  // namespace eng
