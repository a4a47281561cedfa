#pragma once
// A window on the test's engine (software renderer, a virtual display) and a small scene whose
// parts sit at known pixels of the 540 x 960 frame.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/screen.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "engine/window/window.hpp"
#include "testsupport/engine_fixture.hpp"

namespace wintest {

/// The scene: on an overlay canvas (world x, y are pixels; the canvas centre is (270, 480)).
struct Scene {
    eng::Canvas* canvas = nullptr;
    eng::Slider* slider = nullptr;  // track 400 x 40 centred on (270, 780), fill green
    eng::Text* label = nullptr;     // "Hello" at size 40, centred on (270, 630)
    eng::Button* button = nullptr;  // 200 x 80, blue, centred on (270, 380)
    int clicks = 0;
};

inline constexpr eng::Color kGreen{0, 0.8f, 0, 1};
inline constexpr eng::Color kGrey{0.3f, 0.3f, 0.3f, 1};
inline constexpr eng::Color kBlue{0, 0, 1, 1};

inline eng::RectTransform* Rect(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {}) {
    eng::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<eng::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

inline eng::Image* Box(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color c) {
    auto* image = Rect(parent, name, size, pos)->GetNode()->AddComponent<eng::Image>();
    image->SetColor(c);
    return image;
}

inline eng::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    eng::Node* n = eng::Node::Create(name);
    n->AddComponent<eng::RectTransform>();
    auto* canvas = n->AddComponent<eng::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

/// Builds the scene (the caller's event system makes it interactive).
inline void BuildScene(Scene& s) {
    s.canvas = MakeCanvas("Canvas");
    s.canvas->GetNode()->AddComponent<eng::EventSystem>();
    eng::Node* root = s.canvas->GetNode();

    eng::Image* track = Box(root, "Slider", {400, 40}, {0, 300}, kGrey);
    s.slider = track->GetNode()->AddComponent<eng::Slider>();
    eng::RectTransform* fill = Rect(track->GetNode(), "Fill", {0, 0});
    fill->GetNode()->AddComponent<eng::Image>()->SetColor(kGreen);
    fill->GetNode()->GetComponent<eng::Image>()->SetRaycastTarget(false);
    s.slider->SetFillRect(fill);
    s.slider->SetValue(0.5f);

    s.label = Rect(root, "Label", {400, 60}, {0, 150})->GetNode()->AddComponent<eng::Text>();
    s.label->SetText("Hello");
    s.label->SetFontSize(40);
    s.label->SetAlignment(eng::TextAnchor::MiddleCenter);
    s.label->SetRaycastTarget(false);

    eng::Image* face = Box(root, "Button", {200, 80}, {0, -100}, kBlue);
    s.button = face->GetNode()->AddComponent<eng::Button>();
    s.button->SetTargetGraphic(face);
    s.button->onClick.Add([&s] { ++s.clicks; });
}

class WindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::WindowOptions options;
        options.software = true;
        std::string error;
        window_ = eng::Window::Open(engine(), options, error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
    }

    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::unique_ptr<eng::Window> window_;
};

}  // namespace wintest
