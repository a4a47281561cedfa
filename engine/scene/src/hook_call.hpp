#pragma once
// Calls one lifecycle hook, logging (never propagating) an exception it throws.

#include <string>

#include "engine/core/call_logged.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"

namespace eng {

inline std::string HookOwnerPath(const Handle<Component>& h) {
    Component* c = h.Get();
    return c && c->GetNode() ? c->GetNode()->Path() : std::string("(destroyed)");
}

template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    Handle<Component> h(c);  // the hook may destroy its own component: its path is read after it
    CallLogged([&] { return std::string(hook) + " of a component on '" + HookOwnerPath(h) + "'"; }, std::forward<F>(f));
}

}  // namespace eng
