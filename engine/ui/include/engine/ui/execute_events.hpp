#pragma once
/// Sending UI events to nodes.
///
/// `Execute` delivers an event to every active, enabled component on the target node that
/// implements the handler interface, in component order, and says whether there was one.
/// Handlers may destroy anything: each component is looked up again through its handle before
/// it is called, and an exception from a handler is logged and does not stop the others.
/// `ExecuteHierarchy` delivers to the nearest node, from `root` up the parent chain, that has
/// a handler, and returns it; this is how an unhandled event bubbles up, and how a component
/// passes an event on to its parents explicitly:
///
///     eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::BeginDrag);
///     eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::Cancel);

#include <exception>
#include <string>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/event_handlers.hpp"

namespace eng {

class ExecuteEvents {
public:
    /// Calls one handler with the event data.
    template <class H>
    using Function = void (*)(H& handler, BaseEventData& data);

    /// Ready-made calls for the standard handlers.
    static void PointerEnter(IPointerEnterHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnPointerEnter(*p); }
    static void PointerExit(IPointerExitHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnPointerExit(*p); }
    static void PointerDown(IPointerDownHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnPointerDown(*p); }
    static void PointerUp(IPointerUpHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnPointerUp(*p); }
    static void PointerClick(IPointerClickHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnPointerClick(*p); }
    static void InitializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
        if (auto* p = Pointer(d)) h.OnInitializePotentialDrag(*p);
    }
    static void BeginDrag(IBeginDragHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnBeginDrag(*p); }
    static void Drag(IDragHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnDrag(*p); }
    static void EndDrag(IEndDragHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnEndDrag(*p); }
    static void Scroll(IScrollHandler& h, BaseEventData& d) { if (auto* p = Pointer(d)) h.OnScroll(*p); }
    static void Cancel(ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }
    static void Select(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
    static void Deselect(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }

    /// Sends the event to every handler on `target`; true when at least one was called.
    template <class H>
    static bool Execute(Node* target, BaseEventData& data, Function<H> fn) {
        if (!target || !fn) return false;
        Handle<Node> node(target);
        std::vector<Handle<Component>> handlers;
        for (auto& c : target->Components())
            if (Receives<H>(c.get())) handlers.emplace_back(c.get());
        bool any = false;
        for (auto& h : handlers) {
            Component* c = h.Get();
            if (!c || !node || !Receives<H>(c)) continue;
            any = true;
            CallLogged("UI event handler", [&] { fn(*dynamic_cast<H*>(c), data); });
        }
        return any;
    }

    /// Sends the event to the nearest node from `root` upwards that handles it; returns that node,
    /// or null when there was none or a handler destroyed it.
    template <class H>
    static Node* ExecuteHierarchy(Node* root, BaseEventData& data, Function<H> fn) {
        Node* target = GetEventHandler<H>(root);
        if (!target) return nullptr;
        Handle<Node> h(target);
        Execute<H>(target, data, fn);
        return h.Get();
    }

    /// True when `node` has an active, enabled component handling H.
    template <class H>
    static bool CanHandleEvent(const Node* node) {
        if (!node) return false;
        for (auto& c : node->Components())
            if (Receives<H>(c.get())) return true;
        return false;
    }

    /// The nearest node from `start` upwards that handles H, or null.
    template <class H>
    static Node* GetEventHandler(Node* start) {
        for (Node* n = start; n; n = n->Parent())
            if (CanHandleEvent<H>(n)) return n;
        return nullptr;
    }

private:
    static PointerEventData* Pointer(BaseEventData& d) {
        auto* p = dynamic_cast<PointerEventData*>(&d);
        if (!p) Log::Error("UI event: a pointer handler got event data that is not pointer data");
        return p;
    }
    template <class H>
    static bool Receives(Component* c) {
        return c && c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && dynamic_cast<H*>(c) != nullptr;
    }
};

}  // namespace eng
