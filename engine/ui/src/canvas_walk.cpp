/*
 * Turns the tree of canvases and graphics into one ordered list, for drawing or for picking under
 * a screen point. Both walks start at the active root canvases and go depth first, opening a new
 * group at a nested canvas that overrides sorting. Graphics keep tree order inside their group,
 * and the groups are sorted afterwards. Drawing sorts them forwards; picking sorts them backwards
 * and reads the hits of a group in reverse, so the topmost comes first. The two walks must agree
 * on grouping and hiding, or clicks would miss what is seen on top.
 */
#include "canvas_walk.hpp"

#include <algorithm>
#include <cmath>

#include "engine/board2d/camera.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "ui_kinds.hpp"
#include "ui_state.hpp"

namespace eng::ui_detail {

namespace {

// A root canvas or a nested canvas with its own sorting, with the key it sorts by.
struct SortingGroup {
    Canvas* canvas = nullptr;
    int renderClass = 0;  // camera canvases first, overlay canvases over them
    float cameraDepth = 0;
    int layer = 0;
    int order = 0;
    std::vector<int> path;  // sibling indices from the scene root: hierarchy order for ties
};

// A node at index 2 under a root at index 0 gives {0, 2}. When paths are compared, a parent comes
// before its children, because a path that is a prefix of another counts as smaller.
std::vector<int> SiblingPath(const Node* n) {
    std::vector<int> path;
    for (; n; n = n->Parent()) path.push_back(n->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

SortingGroup MakeGroup(Canvas* c) {
    SortingGroup g;
    g.canvas = c;
    Camera* cam = c->WorldCamera();
    g.renderClass = cam ? 0 : 1;
    // Overlay canvases share depth 0, so among them the layer decides first.
    g.cameraDepth = cam ? cam->depth : 0;
    g.layer = c->SortingLayer();
    g.order = c->SortingOrder();
    g.path = SiblingPath(c->GetNode());
    return g;
}

// A key counts only when the ones before it are equal: layer 1 with order 0 comes after layer 0
// with order 50.
bool GroupBefore(const SortingGroup& a, const SortingGroup& b) {
    if (a.renderClass != b.renderClass) return a.renderClass < b.renderClass;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.path < b.path;
}

// The root canvases that are drawn, in enable order.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (auto& h : UI().canvases)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    return roots;
}

// Returns the canvas on `n` that starts a new sorting group there, or null. Sets `hidden`
// for a disabled nested canvas (its subtree is not drawn).
Canvas* GroupStart(const Node* n, const Canvas* current, bool& hidden) {
    hidden = false;
    for (auto& c : n->Components()) {
        if (!ui_detail::Is(c.get(), ui_detail::kCanvas)) continue;
        auto* canvas = static_cast<Canvas*>(c.get());
        // The canvas that already owns the group must not open a second one.
        if (canvas == current || canvas->IsBeingDestroyed()) continue;
        if (!canvas->Enabled()) {
            hidden = true;
            return nullptr;
        }
        if (canvas->OverrideSorting()) return canvas;
    }
    return nullptr;
}

// ---- draw order ----

struct DrawWalk {
    std::vector<SortingGroup> groups;
    std::vector<std::vector<Graphic*>> items;

    // groups and items are parallel, so the returned index fits both. Callers keep the index and
    // not a reference, because a later push_back may move the elements.
    size_t NewGroup(Canvas* c) {
        groups.push_back(MakeGroup(c));
        items.emplace_back();
        return groups.size() - 1;
    }

    void Walk(const Node* n, size_t group) {
        if (!n->ActiveInHierarchy()) return;
        bool hidden = false;
        if (Canvas* start = GroupStart(n, groups[group].canvas, hidden)) {
            const size_t g = NewGroup(start);
            Visit(n, g);
            return;
        }
        if (hidden) return;
        Visit(n, group);
    }

    // Parents go before children and siblings in index order, so later items cover earlier ones.
    void Visit(const Node* n, size_t group) {
        for (auto& c : n->Components())
            if (Is(c.get(), kGraphic) && c->IsActiveAndEnabled()) items[group].push_back(static_cast<Graphic*>(c.get()));
        for (size_t i = 0; i < n->ChildCount(); ++i) Walk(n->GetChild(i), group);
    }
};

// ---- raycast ----

struct Ray {
    Vec3 o, d;
};

// The same line in the node's own space, from its parent's space. False for a zero scale.
bool IntoNode(const Node* n, const Ray& in, Ray& out) {
    const Vec3& s = n->LocalScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    // Undoes the translation, then the rotation, then the scale. A direction has no position, so
    // it skips the first step. With position x 10 and scale x 2, an origin at x 14 becomes 2.
    Vec3 o = in.o - n->LocalPosition();
    Vec3 d = in.d;
    if (const Quat& q = n->LocalRotation(); !(q == Quat::Identity())) {
        const Quat inv = q.Inverse();
        o = inv * o;
        d = inv * d;
    }
    out.o = {o.x / s.x, o.y / s.y, o.z / s.z};
    out.d = {d.x / s.x, d.y / s.y, d.z / s.z};
    return true;
}

struct Hit {
    Graphic* graphic;
    Vec2 local;
    size_t index;
};

// groups, cameras and hits are parallel, with one entry per group. counter runs on across groups
// and roots.
struct RayWalk {
    Vec2 screenPoint;
    std::vector<SortingGroup> groups;
    std::vector<Handle<Camera>> cameras;
    std::vector<std::vector<Hit>> hits;
    size_t counter = 0;

    size_t NewGroup(Canvas* c, Camera* cam) {
        groups.push_back(MakeGroup(c));
        cameras.emplace_back(cam);
        hits.emplace_back();
        return groups.size() - 1;
    }

    void Walk(const Node* n, const Ray& parentRay, size_t group, bool blocks) {
        if (!n->ActiveInHierarchy()) return;
        Ray ray;
        if (!IntoNode(n, parentRay, ray)) return;

        // One pass over the components: groups and masks first decide, then the graphics.
        const RectTransform* rt = nullptr;
        Graphic* graphics[8];
        size_t graphicCount = 0;
        bool extraGraphics = false;
        Vec2 local;
        bool haveLocal = false;
        for (auto& c : n->Components()) {
            Component* comp = c.get();
            const uint32_t kinds = KindsOf(comp);
            if (kinds & kRectTransform) {
                rt = static_cast<const RectTransform*>(comp);
                continue;
            }
            if (kinds & kCanvas) {
                auto* canvas = static_cast<Canvas*>(comp);
                if (canvas == groups[group].canvas || canvas->IsBeingDestroyed()) continue;
                if (!canvas->Enabled()) return;  // a disabled nested canvas hides its subtree
                // The new group inherits the camera of the group it leaves. group is a local copy,
                // so siblings of this node stay in the old one.
                if (canvas->OverrideSorting()) group = NewGroup(canvas, cameras[group].Get());
                continue;
            }
            if (!(kinds & (kGraphic | kCanvasGroup | kRectMask)) || !comp->IsActiveAndEnabled()) continue;
            if (kinds & kGraphic) {
                if (graphicCount < 8) graphics[graphicCount++] = static_cast<Graphic*>(comp);
                else extraGraphics = true;
            } else if (kinds & kCanvasGroup) {
                auto* cg = static_cast<CanvasGroup*>(comp);
                // Once blocks is false it stays false further down, until a group that ignores its
                // parents sets it afresh for its own subtree.
                blocks = cg->IgnoreParentGroups() ? cg->BlocksRaycasts() : (blocks && cg->BlocksRaycasts());
            } else {
                auto* mask = static_cast<RectMask2D*>(comp);
                if (!haveLocal) haveLocal = PlanePoint(ray.o, ray.d, local);
                // Graphics are tested after this loop, so a point outside the mask also rules out
                // those on the mask's own node.
                if (!haveLocal || !mask->ClipRectLocal().Contains(local)) return;  // the subtree is hidden here
            }
        }
        if (extraGraphics) {  // more than fits the buffer: take them all in order
            graphicCount = 0;
            std::vector<Graphic*> all;
            for (auto& c : n->Components())
                if (Is(c.get(), kGraphic) && c->IsActiveAndEnabled()) all.push_back(static_cast<Graphic*>(c.get()));
            for (Graphic* g : all) Test(g, rt, ray, group, blocks, local, haveLocal);
        } else {
            for (size_t i = 0; i < graphicCount; ++i) Test(graphics[i], rt, ray, group, blocks, local, haveLocal);
        }
        // ray is in this node's space by now, which is the parent space that the children expect.
        for (size_t i = 0; i < n->ChildCount(); ++i) Walk(n->GetChild(i), ray, group, blocks);
    }

    void Test(Graphic* g, const RectTransform* rt, const Ray& ray, size_t group, bool blocks, Vec2& local,
              bool& haveLocal) {
        // Counted before the tests, so the index gives a graphic's place among those visited and
        // not just among the hits.
        const size_t index = counter++;
        if (!blocks || !g->RaycastTarget() || !rt) return;
        if (!haveLocal) haveLocal = PlanePoint(ray.o, ray.d, local);
        if (haveLocal && g->HitsLocalPoint(local, rt->PlacedRect())) hits[group].push_back({g, local, index});
    }
};

}  // namespace

// t is the step along the line at which z reaches 0: from (0, 0, -10) with direction (0.5, 0, 1),
// t is 10 and the point is (5, 0). A line parallel to the plane has no such point, and the last
// check turns away results that overflow.
bool PlanePoint(const Vec3& o, const Vec3& d, Vec2& out) {
    if (std::fabs(d.z) < 1e-12f) return false;
    const float t = -o.z / d.z;
    out = {o.x + d.x * t, o.y + d.y * t};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void CollectDrawOrder(std::vector<Graphic*>& out) {
    DrawWalk walk;
    for (Canvas* root : RootCanvases()) {
        const size_t g = walk.NewGroup(root);
        // Visit is enough here, because RootCanvases has already checked that the root is active.
        walk.Visit(root->GetNode(), g);
    }
    // Sorting indices keeps the groups matched with their item lists without moving either.
    std::vector<size_t> order(walk.groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return GroupBefore(walk.groups[a], walk.groups[b]); });
    // Appends without clearing, so a caller that reuses the vector must empty it first.
    for (size_t g : order) out.insert(out.end(), walk.items[g].begin(), walk.items[g].end());
}

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    RayWalk walk;
    walk.screenPoint = screenPoint;
    for (Canvas* root : RootCanvases()) {
        Camera* cam = root->WorldCamera();
        if (cam && !cam->PixelRect().Contains(screenPoint)) continue;
        Ray world;
        RectTransformUtility::ScreenPointToRay(cam, screenPoint, world.o, world.d);
        Ray parentRay = world;
        // Walk expects a ray in the parent's space, so a root canvas below another node needs this
        // step. The direction is the difference of two transformed points, since transforming d as
        // a point would also apply the translation.
        if (const Node* parent = root->GetNode()->Parent()) {
            parentRay.o = parent->InverseTransformPoint(world.o);
            parentRay.d = parent->InverseTransformPoint(world.o + world.d) - parentRay.o;
        }
        const size_t g = walk.NewGroup(root, cam);
        walk.Walk(root->GetNode(), parentRay, g, true);
    }
    std::vector<size_t> order(walk.groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The swapped arguments put the topmost group first.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return GroupBefore(walk.groups[b], walk.groups[a]); });
    for (size_t g : order) {
        auto& hits = walk.hits[g];
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            RaycastResult r;
            Node* node = it->graphic->GetNode();
            r.node = node;
            r.graphic = it->graphic;
            r.canvas = walk.groups[g].canvas;
            r.camera = walk.cameras[g];
            r.screenPosition = screenPoint;
            r.worldPosition = node->TransformPoint({it->local.x, it->local.y, 0});
            r.sortingLayer = walk.groups[g].layer;
            r.sortingOrder = walk.groups[g].order;
            r.depth = static_cast<int>(it->index);
            out.push_back(r);
        }
    }
}

}  // namespace eng::ui_detail
