#pragma once
// Widget tests: an overlay canvas on a 1080 x 1920 screen (canvas units are pixels, the
// canvas centre is the screen point (540, 960)), pointer events made by hand, and an event
// system for the tests that go through real input.

#include "testsupport/ui_fixture.hpp"
#include "engine/ui/widgets/selectable.hpp"

namespace widgettest {

/// The screen point at the canvas centre.
inline constexpr eng::Vec2 kCentre{540, 960};

class WidgetTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }

    /// Pointer data of the primary button at a screen point (overlay canvas: no camera).
    static eng::PointerEventData Pointer(eng::Vec2 position, eng::InputButton button = eng::InputButton::Left) {
        eng::PointerEventData data;
        data.position = position;
        data.pressPosition = position;
        data.button = button;
        return data;
    }

    /// An event system, so that selection and scripted input work.
    eng::EventSystem* MakeEventSystem() { return eng::Node::Create("EventSystem")->AddComponent<eng::EventSystem>(); }

    /// A widget of type T on a new rectangle of `size` under the canvas, with an image as its
    /// raycast target and transition graphic.
    template <class T>
    T* MakeWidget(const std::string& name, eng::Vec2 size = {200, 40}, eng::Vec2 pos = {}) {
        eng::Image* image = MakeImage(canvas->GetNode(), name, size, pos);
        T* widget = image->GetNode()->AddComponent<T>();
        if constexpr (std::is_base_of_v<eng::Selectable, T>) widget->SetTargetGraphic(image);
        return widget;
    }

    eng::Canvas* canvas = nullptr;
};

}  // namespace widgettest
