/*
 * Keeps the scene tree, in which parents own their children and components and the engine owns the
 * roots. Whether a node is active is cached from its own flag and its parent's, and a change
 * travels down the subtree as enable and disable hooks. World transforms are not cached but
 * computed through the parents at each read. Hooks can move or free nodes, so walks that call them
 * take handles first and check them as they go. A node without an engine belongs to a detached
 * tree, where attached components are not woken.
 */
#include "engine/scene/node.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/scene/engine.hpp"
#include "hook_call.hpp"

namespace eng {

Node::Node(std::string name) : name_(std::move(name)) {}

// The unnamed int only sets this apart from a copy constructor. Object() gives the copy its own
// identity; components and children are added by CloneTree.
Node::Node(const Node& original, int)
    : Object(),
      name_(original.name_),
      localPosition_(original.localPosition_),
      localRotation_(original.localRotation_),
      localScale_(original.localScale_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_),
      persistent_(false) {}

Node::~Node() {
    // Children and components go with the node; their own destructors release their slots.
    components_.clear();
    children_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    if (!MainThread::Check("Node::Create")) return nullptr;
    if (parent) return parent->CreateChild(std::move(name));
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Node::Create: no engine is running; use Node::CreateDetached for a template");
        return nullptr;
    }
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* raw = node.get();
    raw->engine_ = engine;
    engine->roots_.push_back(std::move(node));
    raw->RefreshActive();
    return raw;
}

std::unique_ptr<Node> Node::CreateDetached(std::string name) { return std::unique_ptr<Node>(new Node(std::move(name))); }

Node* Node::CreateChild(std::string name) {
    if (!MainThread::Check("Node::CreateChild")) return nullptr;
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* raw = node.get();
    raw->parent_ = this;
    raw->engine_ = engine_;
    children_.push_back(std::move(node));
    if (engine_) raw->RefreshActive();
    return raw;
}

bool Node::QueryActive() const noexcept {
    // A detached tree does not maintain the cached flag, so its answer comes from the parents' own
    // flags.
    if (engine_) return activeInHierarchy_;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (!MainThread::Check("Node::SetActive")) return;
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (engine_) RefreshActive();
}

void Node::RefreshActive() {
    bool want = engine_ && activeSelf_ && !IsBeingDestroyed() && (!parent_ || parent_->activeInHierarchy_);
    // Under an inactive parent SetActive(true) ends here: only activeSelf_ has changed, and the
    // node wakes when its parent does.
    if (want == activeInHierarchy_) return;
    // Set before the hooks, so a nested change flips it and the checks below end this outdated
    // walk.
    activeInHierarchy_ = want;
    Handle<Node> self(this);
    // Components first, then children, in hierarchy order. Every step re-checks the state,
    // since a hook may change the tree, deactivate this node again or destroy it.
    std::vector<Handle<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
        if (!self || activeInHierarchy_ != want) break;
        Component* c = h.Get();
        if (!c || c->node_ != this) continue;  // destroyed by an earlier hook of this walk
        if (want)
            c->Activate();
        else
            c->Deactivate();
    }
    if (!self || activeInHierarchy_ != want) return;
    std::vector<Handle<Node>> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& h : kids) {
        Node* ch = h.Get();
        if (!self || activeInHierarchy_ != want) break;
        if (ch && ch->parent_ == this) ch->RefreshActive();
    }
}

Node* Node::Root() noexcept {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::GetChild(size_t index) const noexcept { return index < children_.size() ? children_[index].get() : nullptr; }

// A detached root has no siblings and gets a shared empty list, which must stay empty.
std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
    if (parent_) return parent_->children_;
    static std::vector<std::unique_ptr<Node>> none;
    return engine_ ? engine_->roots_ : none;
}

int Node::GetSiblingIndex() const noexcept {
    auto& list = const_cast<Node*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // Also the answer for a node that is in no list, which is why SetSiblingIndex checks the slot
    // before using it.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    if (list.empty() || list[static_cast<size_t>(from)].get() != this) return;
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (to == from) return;
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts after removal: moving A to 2 in A B C D gives B C A D.
    list.insert(list.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

bool Node::IsChildOf(const Node* ancestor) const noexcept {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

bool Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!MainThread::Check("Node::SetParent")) return false;
    if (parent == parent_) {
        // A detached root that is given no parent goes on to the error for leaving its tree.
        if (parent || engine_) return true;
    }
    if (dying_ || (parent && parent->dying_)) {
        Log::Error("SetParent: '" + name_ + "' cannot move while its own or its new parent's destruction is under way");
        return false;
    }
    // IsChildOf counts the node itself, so this also refuses a node as its own parent. A cycle
    // would make every walk up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant '" + parent->name_ + "'");
        return false;
    }
    Engine* targetEngine = parent ? parent->engine_ : engine_;
    if (targetEngine != engine_ || (!parent && !engine_)) {
        Log::Error("SetParent: '" + name_ + "' cannot move between a detached tree and the scene");
        return false;
    }
    // Must be read while the old parent is still linked.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return false;
    // Holds ownership between the two lists; erasing the entry while it still owned the node would
    // free it.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        engine_->roots_.push_back(std::move(self));

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A parent scale of 0 cannot be divided out, so the world scale is then used as it is.
        // Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(Vec3{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    ++transformVersion_;
    // Moved out from under an ancestor that awaits destruction: it still goes at the flush.
    if (destroying_ && engine_) engine_->destroyQueue_.push_back(Id());
    Handle<Node> h(this);
    // Comes before RefreshActive, so components hear of the new parent ahead of any OnEnable or
    // OnDisable the move causes.
    NotifyParentChanged();
    if (h && engine_) RefreshActive();
    return true;
}

void Node::NotifyParentChanged() {
    Handle<Node> self(this);
    std::vector<Handle<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& hc : comps)
        if (Component* c = hc.Get(); c && c->awoken_ && !c->IsBeingDestroyed())
            CallHook(c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
    if (!self) return;
    std::vector<Handle<Node>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& hk : kids)
        if (Node* k = hk.Get()) k->NotifyParentChanged();
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" means "a/b", and an empty path returns this node.
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->IsBeingDestroyed()) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

std::string Node::Path() const {
    std::string p = name_;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

// ---- transform ----

Quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// Multiplied per axis without regard to rotation, so it is only approximate for a rotated node
// under an unevenly scaled parent.
Vec3 Node::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Node::TransformPoint(const Vec3& local) const {
    // Scales, then rotates, then moves: with scale 2, no rotation and position (5,0,0), the point
    // (1,0,0) becomes (7,0,0) in the parent's space.
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    // Undoes the transforms from the root downwards, each in reverse order: move, rotation, scale.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 r = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to 0 has lost its coordinate, so 0 is returned for it.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vec3{div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

// The node's own rotation and scale do not move its origin, so only the parent's transform
// applies.
Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Node::SetRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse has to stand on the left;
    // quaternion products depend on order.
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world);
}

Vec3 Node::TransformDirection(const Vec3& local) const { return Rotation() * local; }

Vec3 Node::InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }

// Multiplying on the right turns the node about its own axes and not its parent's.
void Node::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

// ---- components ----

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
    if (!MainThread::Check("AddComponent")) return nullptr;
    if (IsBeingDestroyed()) {
        Log::Error("AddComponent: node '" + name_ + "' is being destroyed");
        return nullptr;
    }
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (engine_) {
        engine_->RegisterComponent(raw);
        // On an inactive or detached node Awake waits until the node becomes active in the scene.
        if (activeInHierarchy_) raw->Activate();
    }
    return raw;
}

// Registers a node's components before those of its children, which fixes their update order.
// Nothing here filters duplicates, so a tree already registered must not be passed again.
void Node::SetEngineRecursive(Engine* engine) {
    engine_ = engine;
    if (engine)
        for (auto& c : components_) engine->RegisterComponent(c.get());
    for (auto& ch : children_) ch->SetEngineRecursive(engine);
}

}  // namespace eng
