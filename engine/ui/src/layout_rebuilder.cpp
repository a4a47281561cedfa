#include "engine/ui/layout_rebuilder.hpp"

#include <algorithm>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_state.hpp"

namespace eng {

namespace {

template <class T>
bool HasActive(const Node* n) {
    for (auto& c : n->Components())
        if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

template <class T>
std::vector<Handle<Component>> ActiveOfKind(const Node* n) {
    std::vector<Handle<Component>> out;
    for (auto& c : n->Components())
        if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

int Depth(const Node* n) {
    int d = 0;
    for (n = n->Parent(); n; n = n->Parent()) ++d;
    return d;
}

enum class Pass { Horizontal, Vertical };

// Layout input, children first; the walk goes below a node only when it is a layout group.
void Calculate(RectTransform* rect, Pass pass) {
    Node* n = rect->GetNode();
    if (!n->ActiveInHierarchy()) return;
    Handle<Node> self(n);
    if (HasActive<ILayoutGroup>(n)) {
        std::vector<Handle<RectTransform>> children;
        for (size_t i = 0; i < n->ChildCount(); ++i)
            if (RectTransform* c = n->GetChild(i)->GetComponent<RectTransform>()) children.emplace_back(c);
        for (auto& h : children)
            if (RectTransform* c = h.Get()) Calculate(c, pass);
    }
    if (!self) return;
    for (auto& h : ActiveOfKind<ILayoutElement>(n))
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) {
            auto* e = dynamic_cast<ILayoutElement*>(c);
            pass == Pass::Horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
        }
}

// Layout control, parents first: self controllers, then the other controllers, then children.
void Control(RectTransform* rect, Pass pass) {
    Node* n = rect->GetNode();
    if (!n->ActiveInHierarchy()) return;
    Handle<Node> self(n);
    auto controllers = ActiveOfKind<ILayoutController>(n);
    if (controllers.empty()) return;
    auto run = [&](bool selfControllers) {
        for (auto& h : controllers) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* ctl = dynamic_cast<ILayoutController*>(c);
            if ((dynamic_cast<ILayoutSelfController*>(c) != nullptr) != selfControllers) continue;
            pass == Pass::Horizontal ? ctl->SetLayoutHorizontal() : ctl->SetLayoutVertical();
        }
    };
    run(true);
    run(false);
    if (!self) return;
    std::vector<Handle<RectTransform>> children;
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (RectTransform* c = n->GetChild(i)->GetComponent<RectTransform>()) children.emplace_back(c);
    for (auto& h : children)
        if (RectTransform* c = h.Get()) Control(c, pass);
}

void Rebuild(RectTransform* rect) {
    Handle<RectTransform> h(rect);
    Calculate(rect, Pass::Horizontal);
    if (h) Control(h.Get(), Pass::Horizontal);
    if (h) Calculate(h.Get(), Pass::Vertical);
    if (h) Control(h.Get(), Pass::Vertical);
}

struct RebuildScope {
    RebuildScope() { ++UI().rebuildDepth; }
    ~RebuildScope() { --UI().rebuildDepth; }
};

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || IsRebuilding() || rect->IsBeingDestroyed()) return;
    UISystem::EnsureAttached();
    RectTransform* root = rect;
    for (RectTransform* p = root->ParentRect(); p && HasActive<ILayoutGroup>(p->GetNode()); p = p->ParentRect()) root = p;
    if (!HasActive<ILayoutController>(root->GetNode())) return;
    RegisterHandle(UI().dirtyLayouts, root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    RectTransform::FlushPendingCopies();
    RebuildScope scope;
    Rebuild(rect);
}

void LayoutRebuilder::RebuildPending() {
    if (IsRebuilding()) return;
    std::vector<Handle<RectTransform>> roots;
    roots.swap(UI().dirtyLayouts);
    std::vector<std::pair<int, RectTransform*>> order;
    for (auto& h : roots)
        if (RectTransform* r = h.Get(); r && r->GetNode()->ActiveInHierarchy()) order.emplace_back(Depth(r->GetNode()), r);
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Handle<RectTransform>> handles;
    for (auto& [d, r] : order) handles.emplace_back(r);
    RebuildScope scope;
    for (auto& h : handles)
        if (RectTransform* r = h.Get()) Rebuild(r);
}

bool LayoutRebuilder::IsRebuilding() noexcept { return UI().rebuildDepth > 0; }

size_t LayoutRebuilder::PendingCount() {
    size_t n = 0;
    for (auto& h : UI().dirtyLayouts)
        if (h) ++n;
    return n;
}

}  // namespace eng
