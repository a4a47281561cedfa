#pragma once
// Small builders for the play subsystem's code templates: rectangles centred in their parent,
// labels, panels, buttons bound to a component's member, text fields.

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/input_field.hpp"

namespace play::widgets {

/// A child with a rectangle of `size` at `position` from its parent's centre.
eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size);
/// A centred label that lets taps through.
eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize = 36);
/// An image panel.
eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size);
/// A plain (unsliced) image showing the sprite at `sprite`, or none while it is empty.
eng::Image* Icon(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, const char* sprite = "");
/// A reward cell: an icon "icon" and an amount label "lbSoLuong".
eng::Node* RewardCell(eng::Node* parent, std::string name, eng::Vec2 position);
/// A one-line text field with its label; `placeholder` is shown while it is empty.
eng::InputField* Field(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& placeholder);
/// A button with an image and a label child "Label" reading `caption`.
eng::Button* Button(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& caption);

/// A button whose click runs `handler` on the copy of `owner` that the template's instance holds.
template <class T, class H>
eng::Button* Button(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& caption, T* owner,
                    void (H::*handler)()) {
    eng::Button* button = Button(parent, std::move(name), position, caption);
    button->onClick.Add([h = eng::Handle<T>(owner), handler] {
        if (T* p = h.GetLive()) (p->*handler)();
    });
    return button;
}

}  // namespace play::widgets
