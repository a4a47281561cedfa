#pragma once
// A fresh engine (and with it clean input) with a 1080 x 1920 screen, helpers that build UI
// trees, and a component that acts when its rectangle is resized.

#include <functional>
#include <string>

#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/ui.hpp"
#include "testsupport/engine_fixture.hpp"

namespace uitest {

/// Does something to the tree the first time its rectangle changes size (a tooltip that closes
/// itself at once when the screen turns, say).
class OnResize : public eng::UIBehaviour {
public:
    std::function<void()> action;

protected:
    void OnRectTransformDimensionsChange() override {
        if (!action) return;
        auto once = std::move(action);
        action = nullptr;
        once();
    }
};

class UITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::SetSize(1080, 1920);
    }

    /// An overlay root canvas covering the screen.
    eng::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        eng::Node* n = eng::Node::Create(name);
        n->AddComponent<eng::RectTransform>();
        return n->AddComponent<eng::Canvas>();
    }

    /// A child rectangle with point anchors at the parent's centre.
    static eng::RectTransform* MakeRect(eng::Node* parent, const std::string& name, eng::Vec2 size,
                                        eng::Vec2 anchoredPosition = {}) {
        eng::Node* n = parent->CreateChild(name);
        auto* rt = n->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    /// A rectangle stretched over its parent.
    static eng::RectTransform* MakeStretched(eng::Node* parent, const std::string& name) {
        eng::RectTransform* rt = MakeRect(parent, name, {0, 0});
        rt->SetAnchors({0, 0}, {1, 1});
        return rt;
    }

    /// An image of `size` at `pos` (canvas units from the parent's centre).
    static eng::Image* MakeImage(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {}) {
        eng::RectTransform* rt = MakeRect(parent, name, size, pos);
        return rt->GetNode()->AddComponent<eng::Image>();
    }

    /// An orthographic camera at (x, y, -10).
    static eng::Camera* MakeCamera(float size, eng::Vec2 pos = {}) {
        eng::Node* n = eng::Node::Create("Camera");
        n->SetPosition({pos.x, pos.y, -10});
        auto* cam = n->AddComponent<eng::Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

}  // namespace uitest
