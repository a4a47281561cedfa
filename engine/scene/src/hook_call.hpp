#pragma once
// Calls one lifecycle hook, logging (never propagating) an exception it throws.

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"

namespace eng {

inline std::string HookOwnerPath(const Handle<Component>& h) {
    Component* c = h.Get();
    return c && c->GetNode() ? c->GetNode()->Path() : std::string("(destroyed)");
}

template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    Handle<Component> h(c);  // the hook may destroy its own component
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of a component on '" + HookOwnerPath(h) + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of a component on '" + HookOwnerPath(h) + "' threw an unknown exception");
    }
}

}  // namespace eng
