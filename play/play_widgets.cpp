#include "play/play_widgets.hpp"

#include "engine/ui/rect_transform.hpp"

namespace play::widgets {

eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize) {
    auto* text = Widget(parent, std::move(name), position, size)->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    return Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
}

eng::InputField* Field(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& placeholder) {
    eng::Image* box = Panel(parent, std::move(name), position, {600, 90});
    auto* field = box->GetNode()->AddComponent<eng::InputField>();
    field->SetTargetGraphic(box);
    field->SetTextComponent(Label(box->GetNode(), "Text", {0, 0}, {580, 80}));
    eng::Text* hint = Label(box->GetNode(), "Placeholder", {0, 0}, {580, 80});
    hint->SetText(placeholder);
    field->SetPlaceholder(hint);
    return field;
}

eng::Button* Button(eng::Node* parent, std::string name, eng::Vec2 position, const std::string& caption) {
    eng::Image* image = Panel(parent, std::move(name), position, {300, 110});
    auto* button = image->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    Label(image->GetNode(), "Label", {0, 0}, {280, 90})->SetText(caption);
    return button;
}

}  // namespace play::widgets
