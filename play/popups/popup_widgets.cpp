/*
 * Builds template nodes in layers: Widget makes the placed rectangle, Label and Panel put a text
 * or an image on it, and RewardCell and ButtonNode combine those. Positions are relative to the
 * parent node, so moving a parent moves its whole group.
 */
#include "play/popups/popup_widgets.hpp"

#include "engine/ui/rect_transform.hpp"

namespace popup_widgets {

eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize) {
    auto* text = Widget(parent, std::move(name), position, size)->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    // The text lies over its button's image and must not take the presses meant for the button.
    text->SetRaycastTarget(false);
    return text;
}

eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    return Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
}

eng::Node* RewardCell(eng::Node* parent, std::string name, eng::Vec2 position) {
    eng::Node* cell = Widget(parent, std::move(name), position, {180, 180});
    // The icon spans -40 to 80 in height and the label below it -95 to -45, which leaves 5 units
    // between them.
    Panel(cell, "icon", {0, 20}, {120, 120});
    Label(cell, "lbSoLuong", {0, -70}, {170, 50}, 32);
    return cell;
}

eng::Button* ButtonNode(eng::Node* parent, std::string name, eng::Vec2 position) {
    eng::Image* image = Panel(parent, std::move(name), position, {300, 110});
    auto* button = image->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    Label(image->GetNode(), "Label", {0, 0}, {280, 90});
    return button;
}

}  // namespace popup_widgets
