/*
 * Computes a rectangle from anchors, pivot, anchored position and size delta against the parent's
 * rectangle, and writes the resulting pivot point into the node's local position. Getters and
 * setters go through Sync first, which compares the node's parent and local position with those
 * recorded at the last placement; setters then store their fields and call Place, which descends
 * into child rectangles when its own rectangle changed. A position written straight to the node is
 * taken over as an anchored position before placing. Copied rectangles wait in a shared list until
 * a lookup or an Awake flushes it.
 */
#include "engine/ui/rect_transform.hpp"

#include <vector>

#include "engine/scene/node.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui_kinds.hpp"
#include "ui_state.hpp"

namespace eng {

namespace {

// Handles are stored instead of raw pointers because a copy may be destroyed before the list is
// flushed.
std::vector<Handle<RectTransform>>& PendingCopies() {
    static std::vector<Handle<RectTransform>> pending;
    return pending;
}

// A root node has no parent and gets the default id, so staying at the root compares as an
// unchanged parent.
ObjectId IdOf(const Node* n) { return n ? n->Id() : ObjectId{}; }

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      pivot_(other.pivot_),
      rect_(other.rect_),
      placedLocal_(other.placedLocal_) {
    // The copy's node carries the original's local position; keeping placedLocal_ tells Sync
    // that the node was not moved from outside, so the anchored position wins in the new parent.
    placed_ = false;
    // The cached parent belongs to the original's place in the tree, so the copy has to look up
    // its own.
    parentRect_ = nullptr;
    PendingCopies().emplace_back(this);
}

// The epoch also advances on re-parenting, so whoever compares epochs sees a removed rectangle as
// a changed tree.
RectTransform::~RectTransform() { ++LayoutTreeEpoch(); }

// Waiting copies are placed before the lookup, so a freshly cloned subtree is laid out by the time
// a caller holds its rectangle. ParentRect and Place call ui_detail::RectOf directly and so do not
// start a flush.
RectTransform* RectTransform::Of(const Node* node) {
    if (!node) return nullptr;
    if (!PendingCopies().empty()) FlushPendingCopies();
    return ui_detail::RectOf(node);
}

void RectTransform::FlushPendingCopies() {
    auto& pending = PendingCopies();
    if (pending.empty()) return;
    // The list is swapped out before any Sync, because placing a copy can run hooks that clone
    // further rectangles. Those go into the emptied list and cannot invalidate this loop.
    std::vector<Handle<RectTransform>> copies;
    copies.swap(pending);
    for (auto& h : copies)
        if (RectTransform* rt = h.Get(); rt && rt->GetNode()) rt->Sync();
}

// The cached parent is used only while the parent's id matches and the handle still resolves. A
// null result is looked up again on the next call, so a rectangle added to the parent later is
// found.
RectTransform* RectTransform::ParentRect() const {
    Node* n = GetNode();
    Node* p = n ? n->Parent() : nullptr;
    if (!p) return nullptr;
    if (p->Id() == parentRectOf_)
        if (RectTransform* cached = parentRect_.Get()) return cached;
    RectTransform* found = ui_detail::RectOf(p);
    parentRect_ = found;
    parentRectOf_ = p->Id();
    return found;
}

// The parent's rect_ is read as stored, without a Sync, so callers rely on the ancestors being
// settled. Against an empty rectangle both anchors fall on one point and the size is sizeDelta_
// alone.
Rect RectTransform::ParentRectOrEmpty() const {
    if (RectTransform* p = ParentRect()) return p->rect_;
    return Rect{};
}

// Returns at once while placing_ is set, because Place syncs its children in that state and a
// child that never woke syncs its parent in turn.
void RectTransform::Sync() const {
    if (placing_) return;
    Node* n = GetNode();
    if (!n) return;
    // A woken rectangle hears every re-parenting above it (the engine tells the moved node and
    // its whole subtree), so its ancestors are settled already; templates and nodes that never
    // woke settle their ancestors here.
    if (!HasAwoken())
        if (RectTransform* p = ParentRect()) p->Sync();
    // A fresh copy has placed_ false and therefore counts as re-parented even under the same
    // parent.
    const bool parentChanged = !placed_ || IdOf(n->Parent()) != placedParent_;
    const bool moved = n->LocalPosition() != placedLocal_;
    if (!parentChanged && !moved) return;
    const Rect pr = ParentRectOrEmpty();
    // With only a new parent, the anchored position is kept and the local one recomputed. If the
    // node was also moved, its local position wins and is read against the new parent.
    if (moved) AdoptNodePosition(pr);
    Place(pr);
}

// Inverts the pivot formula in Place. With a parent rectangle starting at (-100, -50) and sized
// 200 by 100, and both anchors at (1, 1), ref is (100, 50), so a local position of (30, 10)
// becomes an anchored position of (-70, -40).
void RectTransform::AdoptNodePosition(const Rect& pr) const {
    const Vec3 lp = GetNode()->LocalPosition();
    const Vec2 a0 = pr.Min() + Vec2::Scale(anchorMin_, pr.Size());
    const Vec2 a1 = pr.Min() + Vec2::Scale(anchorMax_, pr.Size());
    const Vec2 ref = a0 + Vec2::Scale(a1 - a0, pivot_);
    anchoredPosition_ = Vec2{lp.x, lp.y} - ref;
}

// The rectangle is relative to the node's pivot, so its origin is minus pivot times size. In a
// centred 200 by 100 parent, anchors (0, 0) and (1, 1), sizeDelta (-20, -10), pivot (0.5, 0.5) and
// no anchored offset give size 180 by 90, pivot point (0, 0) and origin (-90, -45).
void RectTransform::Place(const Rect& pr) const {
    Node* n = GetNode();
    const Vec2 a0 = pr.Min() + Vec2::Scale(anchorMin_, pr.Size());
    const Vec2 a1 = pr.Min() + Vec2::Scale(anchorMax_, pr.Size());
    const Vec2 size = a1 - a0 + sizeDelta_;
    const Vec2 pivotPoint = a0 + Vec2::Scale(a1 - a0, pivot_) + anchoredPosition_;
    const Rect r(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);

    const Vec3 lp = n->LocalPosition();
    if (lp.x != pivotPoint.x || lp.y != pivotPoint.y) n->SetLocalPosition({pivotPoint.x, pivotPoint.y, lp.z});
    // The position is read back from the node, so that Sync later compares against what the node
    // really holds and does not mistake a difference for an outside move.
    placedLocal_ = n->LocalPosition();
    placedParent_ = IdOf(n->Parent());
    placed_ = true;
    // Children depend on this rectangle and not on where the node stands, so a pure move ends here
    // without re-placing them or calling listeners.
    if (r == rect_) return;

    // Children are settled against the old rectangle first (they may have been moved from
    // outside), then placed in the new one. Their size-change hooks may destroy or move any
    // node, this one included, so the children are held by handle and checked each time.
    const Handle<RectTransform> self(const_cast<RectTransform*>(this));
    std::vector<Handle<RectTransform>> children;
    children.reserve(n->ChildCount());
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (RectTransform* c = ui_detail::RectOf(n->GetChild(i))) children.emplace_back(c);
    // self is tested first: once this rectangle is gone, the child's parent is no longer compared
    // with n.
    auto stillChild = [&](const Handle<RectTransform>& h) -> RectTransform* {
        RectTransform* c = self ? h.Get() : nullptr;
        return c && c->GetNode()->Parent() == n ? c : nullptr;
    };
    placing_ = true;
    for (auto& h : children)
        if (RectTransform* c = stillChild(h)) c->Sync();
    // The object no longer exists here, so not even placing_ may be written.
    if (!self) return;
    rect_ = r;
    for (auto& h : children)
        if (RectTransform* c = stillChild(h)) c->Place(r);
    if (!self) return;
    placing_ = false;

    // Listeners are gathered before the first hook runs, since a hook may change the component
    // list being walked. Each is checked again before its call because an earlier hook may have
    // destroyed or disabled it.
    std::vector<Handle<UIBehaviour>> listeners;
    for (auto& c : n->Components())
        if (ui_detail::Is(c.get(), ui_detail::kUIBehaviour) && c->IsActiveAndEnabled())
            listeners.emplace_back(static_cast<UIBehaviour*>(c.get()));
    for (auto& h : listeners)
        if (UIBehaviour* b = h.Get(); b && b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
}

// Expects a Sync before the fields were changed; otherwise a position set on the node from outside
// would be overwritten.
void RectTransform::Changed() { Place(ParentRectOrEmpty()); }

Vec2 RectTransform::AnchorMin() const {
    Sync();
    return anchorMin_;
}
void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    Changed();
}
Vec2 RectTransform::AnchorMax() const {
    Sync();
    return anchorMax_;
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    Changed();
}
// Both anchors are stored before a single placement, so children and listeners do not see a
// rectangle with just one of them changed.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
Vec2 RectTransform::Pivot() const {
    Sync();
    return pivot_;
}
// The anchored position is kept, so the rectangle shifts around its pivot point. With coinciding
// anchors and width 100, going from pivot x 0 to 1 turns the span 0 to 100 into -100 to 0.
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    if (pivot_ == v) return;
    pivot_ = v;
    Changed();
}
Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    if (anchoredPosition_ == v) return;
    anchoredPosition_ = v;
    Changed();
}
Vec2 RectTransform::SizeDelta() const {
    Sync();
    return sizeDelta_;
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    Changed();
}
// Offset of the rectangle's lower corner from the lower anchor corner; the anchor span cancels out
// of the formula.
Vec2 RectTransform::OffsetMin() const {
    Sync();
    return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_);
}
// Moves the lower corner and leaves the upper one in place. With sizeDelta 100, pivot 0.5 and
// position 0, the offset goes from -50 to -30 by making sizeDelta 80 and position 10, and
// OffsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    if (offset == Vec2{}) return;
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::Scale(offset, Vec2::One() - pivot_);
    Changed();
}
Vec2 RectTransform::OffsetMax() const {
    Sync();
    return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2::One() - pivot_);
}
// Mirror of SetOffsetMin: the position moves by the pivot's share of the change, which keeps
// OffsetMin where it was.
void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    if (offset == Vec2{}) return;
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
    Changed();
}
void RectTransform::SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    Sync();
    Assign(anchorMin, anchorMax, anchoredPosition, sizeDelta);
}

// Does not sync by itself; its callers do that before they read or replace any field.
void RectTransform::Assign(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    if (anchorMin_ == anchorMin && anchorMax_ == anchorMax && anchoredPosition_ == anchoredPosition &&
        sizeDelta_ == sizeDelta)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Changed();
}

Rect RectTransform::GetRect() const {
    Sync();
    return rect_;
}

// Corners run lower left, upper left, upper right, lower right, in the node's local space.
void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    GetLocalCorners(corners);
    const Node* n = GetNode();
    for (int i = 0; i < 4; ++i) corners[i] = n->TransformPoint(corners[i]);
}

// Solves Place's size formula for sizeDelta. For a size of 150 in a parent 200 wide with anchors
// 0.25 and 0.75, it is 150 - 200 * 0.5 = 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int a = static_cast<int>(axis);
    const Vec2 parentSize = ParentRectOrEmpty().Size();
    Vec2 sd = sizeDelta_;
    At(sd, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    SetSizeDelta(sd);
}

// Pins both anchors of the axis to the chosen edge, so the size no longer follows the parent. For
// the right edge, inset 10, size 50 and pivot 0.5 give position -10 - 25 = -35, a span from -60 to
// -10 relative to that edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    Vec2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    At(amin, axis) = end ? 1.0f : 0.0f;
    At(amax, axis) = At(amin, axis);
    At(sd, axis) = size;
    At(ap, axis) = end ? -inset - size * (1 - At(pivot_, axis)) : inset + size * At(pivot_, axis);
    Assign(amin, amax, ap, sd);
}

// Runs Place even when Sync finds neither a new parent nor a move; Place still stops early if the
// rectangle comes out the same.
void RectTransform::ForceUpdateRectTransforms() {
    Sync();
    Place(ParentRectOrEmpty());
}

void RectTransform::DriveAsRootCanvas(Vec2 size, const Vec3& worldPosition, const Quat& worldRotation, float scale) {
    Node* n = GetNode();
    Sync();
    if (Node* parent = n->Parent()) {
        if (n->Position() != worldPosition) n->SetPosition(worldPosition);
        if (n->Rotation() != worldRotation) n->SetRotation(worldRotation);
        // The parent's scale is divided out to reach the wanted world scale: scale 2 under a
        // parent scale of 4 gives 0.5. An axis with parent scale 0 takes the plain scale to avoid
        // dividing by zero.
        const Vec3 ps = parent->LossyScale();
        const Vec3 s{ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale, ps.z != 0 ? scale / ps.z : scale};
        if (n->LocalScale() != s) n->SetLocalScale(s);
    } else {
        if (n->LocalPosition() != worldPosition) n->SetLocalPosition(worldPosition);
        if (n->LocalRotation() != worldRotation) n->SetLocalRotation(worldRotation);
        if (n->LocalScale() != Vec3{scale, scale, scale}) n->SetLocalScale({scale, scale, scale});
    }
    anchorMin_ = anchorMax_ = Vec2{};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    const Rect pr = ParentRectOrEmpty();
    // Turns the position just written to the node into the anchored position. Without this step
    // Place would move the node back to where the old anchored position puts it.
    AdoptNodePosition(pr);
    Place(pr);
}

// The flush places waiting copies, this one included if it is a copy; the Sync covers rectangles
// that were not made by copying.
void RectTransform::Awake() {
    FlushPendingCopies();
    Sync();
}

void RectTransform::OnEnable() { Sync(); }

void RectTransform::OnTransformParentChanged() {
    ++LayoutTreeEpoch();
    Sync();
}

RectTransform* UIBehaviour::GetRectTransform() const { return RectTransform::Of(GetNode()); }

}  // namespace eng
