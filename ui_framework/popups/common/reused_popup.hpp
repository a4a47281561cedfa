#pragma once
// Tests on the class-wide reference of a popup that is reused while it is on screen.
//
// A handle keeps resolving until the end of the frame in which its object's destruction was
// requested (a hide without delay), so "the reference exists" alone would hand a message to a
// popup that is about to vanish.

#include "engine/scene/object.hpp"

namespace Zembra::GUI {

/// True when `popup` exists and its destruction was not requested.
template <class T>
bool IsLive(const eng::Handle<T>& popup) {
    const T* p = popup.Get();
    return p && !p->IsBeingDestroyed();
}

/// True when `popup` is live and not closing, so that it can be shown again as it is.
template <class T>
bool IsOpen(const eng::Handle<T>& popup) {
    return IsLive(popup) && !popup->IsClosing();
}

}  // namespace Zembra::GUI
