// One engine frame of a 200-row list in a standard scroll view with occlusion while it scrolls
// with inertia: the scroll view's motion step, the occlusion pass over every row (about six
// rows shown, the rest switched off), the UI steps and the engine's own bookkeeping. Each row
// is an image with a label. The velocity is renewed when it has decayed and turned at the list's
// ends, so every measured frame moves the content. The target is under 100 microseconds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "ui_framework/widgets/zembra_scroll_rect_companions.hpp"

namespace {

constexpr int kRows = 200;
constexpr float kRowHeight = 120;
constexpr float kSpeed = 3000;  // content units per second

struct ListScene {
    std::unique_ptr<eng::Engine> engine;
    eng::ScrollRect* view = nullptr;
    float direction = 1;

    ListScene() {
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        engine = std::make_unique<eng::Engine>(std::move(options));
        eng::Screen::SetSize(1080, 1920);
        eng::Node* canvasNode = eng::Node::Create("Canvas");
        canvasNode->AddComponent<eng::RectTransform>();
        canvasNode->AddComponent<eng::Canvas>();

        eng::Node* scrollNode = canvasNode->CreateChild("Scroll");
        scrollNode->AddComponent<eng::RectTransform>()->SetSizeDelta({800, 700});
        scrollNode->AddComponent<eng::Image>();
        view = scrollNode->AddComponent<eng::ScrollRect>();
        view->horizontal = false;
        eng::Node* viewportNode = scrollNode->CreateChild("Viewport");
        auto* viewport = viewportNode->AddComponent<eng::RectTransform>();
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->SetSizeDelta({0, 0});
        viewportNode->AddComponent<eng::RectMask2D>();

        eng::Node* contentNode = viewportNode->CreateChild("Content");
        auto* content = contentNode->AddComponent<eng::RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* layout = contentNode->AddComponent<eng::VerticalLayoutGroup>();
        layout->SetChildForceExpandHeight(false);
        auto* fitter = contentNode->AddComponent<eng::ContentSizeFitter>();
        fitter->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < kRows; ++i) {
            eng::Node* row = contentNode->CreateChild("Row" + std::to_string(i));
            row->AddComponent<eng::RectTransform>();
            row->AddComponent<eng::Image>();
            row->AddComponent<eng::LayoutElement>()->SetPreferredHeight(kRowHeight);
            eng::Node* label = row->CreateChild("Label");
            auto* labelRect = label->AddComponent<eng::RectTransform>();
            labelRect->SetAnchors({0, 0}, {1, 1});
            labelRect->SetSizeDelta({0, 0});
            label->AddComponent<eng::Text>()->SetText("Row " + std::to_string(i));
        }
        view->SetViewport(viewport);
        view->SetContent(content);
        engine->RunFrames(3);  // laid out once, with the layout still on
        scrollNode->AddComponent<Zembra::UI::ZembraUIScrollRectOcclusion>();
        view->SetVelocity({0, kSpeed});
        engine->RunFrames(3);
    }
    ~ListScene() { engine.reset(); }

    /// Keeps the list coasting: a fresh push when it slowed down, turned at either end.
    void KeepMoving() {
        const float position = view->VerticalNormalizedPosition();
        // A content moving up (positive velocity) shows the rows below, towards position 0.
        if (position <= 0.02f) direction = -1;
        if (position >= 0.98f) direction = 1;
        if (std::abs(view->Velocity().y) < kSpeed / 4) view->SetVelocity({0, kSpeed * direction});
    }
};

void BM_ScrollListOf200RowsWithOcclusionCoasting(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        scene.KeepMoving();
        scene.engine->StepFrame();
    }
    int shown = 0;
    const eng::Node* content = scene.view->Content()->GetNode();
    for (size_t i = 0; i < content->ChildCount(); ++i) shown += content->GetChild(i)->ActiveSelf() ? 1 : 0;
    state.counters["rows_shown"] = shown;
    state.counters["position"] = scene.view->VerticalNormalizedPosition();
}
BENCHMARK(BM_ScrollListOf200RowsWithOcclusionCoasting)->Unit(benchmark::kMicrosecond);

}  // namespace
