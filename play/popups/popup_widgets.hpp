#pragma once
// Small builders for the level popups' templates: rectangles, labels, panels and buttons whose
// click runs a handler on the popup copy (through a captured handle).

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"

namespace popup_widgets {

/// A centred rectangle child of `parent`.
eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size);
/// A centred label.
eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize = 36);
/// A centred image.
eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size);
/// A reward cell: an icon "icon" and an amount label "lbSoLuong".
eng::Node* RewardCell(eng::Node* parent, std::string name, eng::Vec2 position);
/// A button with an image and an empty label "Label".
eng::Button* ButtonNode(eng::Node* parent, std::string name, eng::Vec2 position);

/// A button whose click calls `handler` on the copy of `popup`.
template <class T, class H>
eng::Button* MakeButton(eng::Node* parent, std::string name, eng::Vec2 position, T* popup, void (H::*handler)()) {
    eng::Button* button = ButtonNode(parent, std::move(name), position);
    button->onClick.Add([h = eng::Handle<T>(popup), handler] {
        if (T* p = h.Get()) (p->*handler)();
    });
    return button;
}

}  // namespace popup_widgets
