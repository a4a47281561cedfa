/*
 * Assembles UI subtrees in code by layering small builders. Place and Art each make one child and
 * hand back its component; Button and Slider then put their widget component on the node of an Art
 * image, so the picture and the control share one node. The builders here take size before pos,
 * while template_parts::Widget, template_parts::Label and Icon take pos first, so the two
 * arguments swap places at each of those calls.
 */
#include "play/flow/flow_widgets.hpp"

#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "play/play_widgets.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace flow_widgets {

eng::RectTransform* Place(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos) {
    return eng::RectTransform::Of(template_parts::Widget(parent, name, pos, size));
}

eng::RectTransform* Fill(eng::Node* parent, const std::string& name) {
    auto* rt = parent->CreateChild(name)->AddComponent<eng::RectTransform>();
    rt->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    return rt;
}

eng::Image* Art(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 size, eng::Vec2 pos) {
    return play::widgets::Icon(parent, name, pos, size, sprite.c_str());
}

eng::Text* Label(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 box,
                 eng::Vec2 pos, eng::Color colour) {
    eng::Text* t = template_parts::Label(parent, name, pos, box, size);
    t->SetText(text);
    t->SetColor(colour);
    return t;
}

eng::Button* Button(eng::Node* parent, const std::string& name, const std::string& sprite, const std::string& text,
                    eng::Vec2 size, eng::Vec2 pos) {
    eng::Image* face = Art(parent, name, sprite, size, pos);
    auto* button = face->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(face);
    // The label hangs under the face and its box is 20 units smaller in both directions: a 400 x
    // 120 button gets a 380 x 100 box.
    Label(face->GetNode(), "Label", text, 48, {size.x - 20, size.y - 20}, {}, eng::Color::White());
    return button;
}

std::unique_ptr<eng::Node> ScreenRoot(const std::string& name) {
    auto root = eng::Node::CreateDetached(name);
    root->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The size can be zero because the anchors set right after it span the whole parent.
    Art(root.get(), "bg", "UI/Loading/Background", {0, 0})->GetNode()->GetComponent<eng::RectTransform>()->SetAnchors(
        {0, 0}, {1, 1});
    return root;
}

eng::Slider* Slider(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, float min, float max) {
    eng::Image* track = Art(parent, name, "UI/Loading/SliderBg", size, pos);
    auto* slider = track->GetNode()->AddComponent<eng::Slider>();
    eng::RectTransform* fill = Place(track->GetNode(), "Fill", {0, 0});
    auto* fillImage = fill->GetNode()->AddComponent<eng::Image>();
    fillImage->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Loading/SliderFill"));
    // The fill lies over the track, whose node carries the Slider, so it must not catch pointer
    // hits in the track's place.
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    // The range is in place before the value, and the starting value is set without telling
    // listeners.
    slider->SetValueWithoutNotify(min);
    return slider;
}

}  // namespace flow_widgets
