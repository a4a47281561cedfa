#include "ui_framework/helpers/zembra_gui_extensions.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"

namespace Zembra::GUI {

void ZembraGUIExtensions::DestroyChildren(eng::Node* t) {
    if (!t) return;
    while (t->ChildCount() > 0) {
        eng::Node* child = t->GetChild(0);
        if (t->IsInScene() && eng::Engine::Current()) {
            // Detached first: a deferred destruction leaves the child in place until the frame ends.
            child->SetParent(nullptr, false);
            eng::Destroy(child);
        } else {
            eng::DestroyImmediate(child);
        }
    }
}

}  // namespace Zembra::GUI
