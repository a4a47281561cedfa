/*
 * Builds the scene from code through a few helpers: Place makes a positioned node, Art and Label
 * put an image or a text on it, and Button combines the two. BuildLoading also makes the camera
 * and the event system. BuildPopup makes neither and only adds a canvas with a higher sorting
 * order, so it is meant to follow BuildLoading. Children are added from back to front, so the
 * order of the calls decides what covers what.
 */
#pragma once
// A showcase scene drawn with the game's art: the loading screen's layout (background, title,
// loading slider and label, version) with a row of avatars, and optionally a confirm dialog
// over it (dim, panel, title in three scripts, text, two buttons). The screenshots under docs/
// and the drawing benchmark use it. Canvas units follow a 1080 x 1920 reference screen.

#include <string>

#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/slider.hpp"

namespace showcase {

// Channels run from 0 to 1. The divisor is a float on purpose: 46 / 255 in integers would be 0.
inline constexpr eng::Color kNavy{46 / 255.f, 58 / 255.f, 89 / 255.f, 1};
inline constexpr eng::Color kCream{1, 244 / 255.f, 224 / 255.f, 1};

// Adds the child with a RectTransform and returns that, so callers reach the node through
// GetNode(). `pos` is an offset in canvas units, with y up, and defaults to no offset.
inline eng::RectTransform* Place(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {}) {
    eng::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<eng::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

inline eng::Image* Art(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                       eng::Vec2 pos = {}) {
    auto* image = Place(parent, name, size, pos)->GetNode()->AddComponent<eng::Image>();
    image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    // The sprite is tested first because a load may yield none, and the border is read from it.
    // Only art with a border is sliced; avatars and other plain pictures are stretched as a whole.
    if (image->GetSprite() && !(image->GetSprite()->Border() == eng::Vec4::Zero()))
        image->SetType(eng::Image::Type::Sliced);  // panels, buttons and bars keep their corners
    return image;
}

inline eng::Text* Label(eng::Node* parent, const std::string& name, const std::string& text, int size,
                        eng::Vec2 box, eng::Vec2 pos, eng::Color colour) {
    auto* t = Place(parent, name, box, pos)->GetNode()->AddComponent<eng::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(eng::TextAnchor::MiddleCenter);
    t->SetColor(colour);
    // Text takes no pointer hits, so a press on a button's label goes to the button's face beneath
    // it.
    t->SetRaycastTarget(false);
    return t;
}

inline eng::Canvas* ScaledCanvas(const std::string& name, int order) {
    eng::Node* n = eng::Node::Create(name);
    n->AddComponent<eng::RectTransform>();
    auto* canvas = n->AddComponent<eng::Canvas>();
    canvas->SetSortingOrder(order);
    auto* scaler = n->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Weighs the width and height ratios equally. In a 540 x 960 window both are 0.5, so the
    // 800-unit slider comes out 400 pixels wide.
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

// Plain pointers to components owned by their scene nodes; they must not be used once those nodes
// are gone.
struct Loading {
    eng::Slider* slider = nullptr;
    eng::Text* label = nullptr;
};

inline Loading BuildLoading(float progress) {
    eng::Node* cam = eng::Node::Create("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->backgroundColor = kNavy;
    eng::Canvas* canvas = ScaledCanvas("Canvas", 0);
    canvas->GetNode()->AddComponent<eng::EventSystem>();
    eng::Node* root = canvas->GetNode();
    eng::Image* bg = Art(root, "bg", "UI/Loading/Background", {0, 0});
    // Anchors at opposite corners with a size of 0 make the image exactly as large as its parent.
    bg->GetNode()->GetComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    Label(root, "title", "Seating puzzle", 96, {1000, 140}, {0, 560}, kCream);
    Label(root, "subtitle", "Who sits where?", 48, {1000, 80}, {0, 440}, eng::Color{1, 209 / 255.f, 102 / 255.f, 1});
    const char* avatars[] = {"Ava01", "Ava02", "Ava03", "Vip01", "Vip02", "Vip03"};
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: i % 3 picks the column and the integer i / 3 the row. For i of 4 that
        // is x = -300 + 300 = 0 and y = 150 - 300 = -150.
        const eng::Vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3), 150.0f - 300.0f * static_cast<float>(i / 3)};
        Art(root, std::string("avatar") + avatars[i], std::string("Avatar/") + avatars[i], {240, 240}, at);
        // Added after its avatar and at the same spot, so the frame is drawn on top of it.
        Art(root, "frame", i < 3 ? "Avatar/FR_blue" : "Avatar/FR_gold", {240, 240}, at);
    }
    Loading out;
    eng::Image* track = Art(root, "loadingSlider", "UI/Loading/SliderBg", {800, 60}, {0, -560});
    out.slider = track->GetNode()->AddComponent<eng::Slider>();
    // The fill is a child of the track with no size of its own; it is handed to the slider before
    // the value is set.
    eng::RectTransform* fill = Place(track->GetNode(), "Fill", {0, 0});
    auto* fillImage = fill->GetNode()->AddComponent<eng::Image>();
    fillImage->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Loading/SliderFill"));
    fillImage->SetType(eng::Image::Type::Sliced);
    fillImage->SetRaycastTarget(false);
    out.slider->SetFillRect(fill);
    out.slider->SetValue(progress);
    // The cast drops the fraction: 0.62 shows as 62%, and 0.999 would show as 99%.
    out.label = Label(root, "lbLoading", "Loading… " + std::to_string(static_cast<int>(progress * 100)) + "%", 44,
                      {800, 70}, {0, -650}, kCream);
    Label(root, "lbVersion", "1.0.4", 32, {300, 50}, {360, -900}, eng::Color{1, 1, 1, 0.6f});
    return out;
}

inline eng::Button* Button(eng::Node* parent, const std::string& name, const std::string& sprite, const std::string& text,
                           eng::Vec2 pos) {
    eng::Image* face = Art(parent, name, sprite, {320, 120}, pos);
    auto* button = face->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(face);
    Label(face->GetNode(), "Label", text, 48, {300, 100}, {}, eng::Color::White());
    return button;
}

/// The confirm dialog over everything; returns its root canvas.
inline eng::Canvas* BuildPopup() {
    // Order 10 puts this canvas above the loading screen's, which has order 0.
    eng::Canvas* canvas = ScaledCanvas("PopupContainer", 10);
    eng::Node* root = canvas->GetNode();
    eng::Image* dim = Art(root, "dim", "UI/Common/Dim", {0, 0});
    dim->GetNode()->GetComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    // The dialog's parts are children of the panel, so their positions count from its centre. The
    // panel reaches 310 units up and down; the title's box ends at 220 + 40 = 260 and the buttons
    // at -200 - 60 = -260, which leaves 50 at both edges.
    eng::Node* box = Art(root, "bg", "UI/Common/Panel", {860, 620})->GetNode();
    Label(box, "titleText", "Xin chào · Привет · Merhaba", 44, {800, 80}, {0, 220}, kNavy);
    Label(box, "lblContent", "Leave the level?\nYour <color=#ff6b6b>lives</color> stay as they are.", 36, {780, 200}, {0, 40}, kNavy);
    Button(box, "btnAccept", "UI/Common/Button", "OK", {-180, -200});
    Button(box, "btnCancel", "UI/Common/ButtonRed", "Cancel", {180, -200});
    return canvas;
}

}  // namespace showcase
