/*
 * Wraps the shared template_parts builders with the sizes and part names that the play templates
 * use. Widget, Label, Panel and Icon are the basic pieces; RewardCell, Field and Button combine
 * them, attach the needed components and return the part that a caller goes on to configure.
 */
#include "play/play_widgets.hpp"

#include "engine/board2d/sprite.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace play::widgets {

eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    return template_parts::Widget(parent, std::move(name), position, size);
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize) {
    return template_parts::Label(parent, std::move(name), position, size, fontSize);
}

eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    return template_parts::ArtImage(parent, std::move(name), position, size, template_parts::kPanelSprite);
}

eng::Image* Icon(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, const char* sprite) {
    auto* image = Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
    // Reads the first character, so `sprite` must not be null; an empty string skips the load.
    if (*sprite) image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    return image;
}

eng::Node* RewardCell(eng::Node* parent, std::string name, eng::Vec2 position) {
    // Within the 180-high cell the icon spans y -40 to 80 and the label -95 to -45, so the two do
    // not overlap.
    eng::Node* cell = Widget(parent, std::move(name), position, {180, 180});
    Icon(cell, "icon", {0, 20}, {120, 120});
    Label(cell, "lbSoLuong", {0, -70}, {170, 50}, 32);
    return cell;
}

eng::InputField* Field(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& placeholder) {
    eng::Image* box = Panel(parent, std::move(name), position, {600, 90});
    // Added to the panel's own node, so the box is both the field's background and its target
    // graphic.
    auto* field = box->GetNode()->AddComponent<eng::InputField>();
    field->SetTargetGraphic(box);
    field->SetTextComponent(Label(box->GetNode(), "Text", {0, 0}, {580, 80}));
    // Has the same rectangle as the text above, so the placeholder appears where the typed text
    // will.
    eng::Text* hint = Label(box->GetNode(), "Placeholder", {0, 0}, {580, 80});
    hint->SetText(placeholder);
    field->SetPlaceholder(hint);
    return field;
}

eng::Button* Button(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& caption) {
    eng::Image* image =
        template_parts::ArtImage(parent, std::move(name), position, {300, 110}, template_parts::kButtonSprite);
    auto* button = image->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    Label(image->GetNode(), "Label", {0, 0}, {280, 90})->SetText(caption);
    return button;
}

}  // namespace play::widgets
