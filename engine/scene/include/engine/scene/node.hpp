#pragma once
/// Nodes: the named objects of the scene tree, with a transform, children and components.
///
/// The scene owns its root nodes, a node owns its children and components. A node is either
/// in the scene (created with Node::Create or instantiated) or detached (built with
/// Node::CreateDetached, as templates are): a detached tree never runs lifecycle hooks and is
/// never active in the hierarchy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class Engine;

class Node final : public Object {
public:
    ~Node() override;
    Node(const Node&) = delete;

    /// Creates a node in the current engine's scene, under `parent` (a root when null).
    static Node* Create(std::string name, Node* parent = nullptr);
    /// Creates a detached node: the root of a template or other tree outside the scene.
    static std::unique_ptr<Node> CreateDetached(std::string name);
    /// Creates a child of this node (in the scene or detached, like this node).
    Node* CreateChild(std::string name);

    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The node's own active flag.
    bool ActiveSelf() const noexcept { return activeSelf_; }
    /// True when this node and all its ancestors are active and the node is in the scene.
    bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    /// Sets the own active flag; wake, enable or disable hooks over the subtree run inside the call.
    void SetActive(bool active);
    /// True for nodes of the scene, false for detached trees.
    bool IsInScene() const noexcept { return engine_ != nullptr; }
    /// Marks the node as kept for the whole run (there is one scene, so this is a flag).
    void MarkPersistent() { persistent_ = true; }
    bool IsPersistent() const noexcept { return persistent_; }

    // --- hierarchy ---
    Node* Parent() const noexcept { return parent_; }
    /// The topmost ancestor (this node when it has no parent).
    Node* Root() noexcept;
    size_t ChildCount() const noexcept { return children_.size(); }
    /// Child at `index`, or null when out of range.
    Node* GetChild(size_t index) const noexcept;
    /// Index among the siblings (roots count as siblings of each other).
    int GetSiblingIndex() const noexcept;
    /// Moves the node to `index` among its siblings (clamped).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Moves the node under `parent` (null: to the scene roots), last among its new siblings.
    /// With `worldPositionStays` the world placement is kept, else the local one.
    /// Returns false (and logs) for a cycle or a move between a detached tree and the scene.
    bool SetParent(Node* parent, bool worldPositionStays = true);
    /// True when `ancestor` is this node or one of its ancestors.
    bool IsChildOf(const Node* ancestor) const noexcept;
    /// Finds a descendant by a relative path of names such as "winGroup/btnContinue".
    Node* Find(std::string_view path) const;
    /// The names from the root down to this node joined by '/'.
    std::string Path() const;
    /// Snapshot of the children.
    std::vector<Node*> Children() const;

    // --- transform ---
    const Vec3& LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; ++transformVersion_; }
    const Quat& LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = q; ++transformVersion_; }
    const Vec3& LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; ++transformVersion_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }
    /// World position.
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    /// World rotation.
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// World scale as the product of the local scales up the chain (no skew).
    Vec3 LossyScale() const;
    /// Local point to world.
    Vec3 TransformPoint(const Vec3& local) const;
    /// World point to local.
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Local direction to world (rotation only).
    Vec3 TransformDirection(const Vec3& local) const;
    /// World direction to local (rotation only).
    Vec3 InverseTransformDirection(const Vec3& world) const;
    /// Rotates by Euler angles (degrees) about the node's local axes.
    void Rotate(const Vec3& eulerDegrees);
    /// Moves in world space.
    void Translate(const Vec3& delta) { SetPosition(Position() + delta); }
    /// Grows on every change of this node's local placement (for caches).
    uint64_t TransformVersion() const noexcept { return transformVersion_; }

    // --- components ---
    /// Adds a component of type T; its Awake and OnEnable run inside the call when the node is
    /// active in the scene. Returns null (and logs) on a node being destroyed or off the main thread.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// First component of type T on this node.
    template <class T>
    T* GetComponent() const;
    /// All components of type T on this node, in order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First component of type T on this node or a descendant, depth-first; inactive nodes are
    /// skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every component of type T on this node and its descendants, depth-first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First component of type T on this node or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// The components in order.
    const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return components_; }

private:
    friend class Engine;
    friend class Component;
    explicit Node(std::string name);
    Node(const Node& original, int);  // structural copy for instantiation

    Component* AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive();
    void NotifyParentChanged();
    void SetEngineRecursive(Engine* engine);
    std::vector<std::unique_ptr<Node>>& SiblingList();
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out) const;
    /// Active for component queries: in the hierarchy for scene nodes, by the own flags up the
    /// chain for detached trees (so a template can be searched while it is built).
    bool QueryActive() const noexcept;

    std::string name_;
    Engine* engine_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
};

// ---- template definitions ----

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        static_cast<Component*>(c.get())->clone_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    }
    T* raw = c.get();
    Handle<T> h(raw);
    if (!AttachComponent(std::move(c))) return nullptr;
    return h.Get();
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    return out;
}

template <class T>
void Node::CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !QueryActive()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(includeInactive, out);
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !QueryActive()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out);
    return out;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!includeInactive && !n->QueryActive()) continue;
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return node_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return node_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace eng
