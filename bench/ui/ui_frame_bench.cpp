// One UI frame of a canvas of 500 elements: 400 images laid out by a grid that is marked for
// rebuild every frame, 100 free images each moved by a looping anchored-position tween, and a
// finger held on the canvas and moving every frame (a raycast, enter/exit and drag events).
// The frame is a whole engine frame, so the UI steps, the tween step and the engine's own
// bookkeeping are all in the figure. The target is under 200 microseconds.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/ui.hpp"

namespace {

class DragSink : public eng::Component, public eng::IDragHandler, public eng::IBeginDragHandler {
public:
    int drags = 0;
    void OnBeginDrag(eng::PointerEventData&) override {}
    void OnDrag(eng::PointerEventData&) override { ++drags; }
};

struct UiScene {
    std::unique_ptr<eng::Engine> engine;
    eng::RectTransform* grid = nullptr;

    UiScene() {
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        engine = std::make_unique<eng::Engine>(std::move(options));
        eng::Screen::SetSize(1080, 1920);
        eng::Node::Create("EventSystem")->AddComponent<eng::EventSystem>();
        eng::Node* canvasNode = eng::Node::Create("Canvas");
        canvasNode->AddComponent<eng::RectTransform>();
        canvasNode->AddComponent<eng::Canvas>();

        eng::Node* gridNode = canvasNode->CreateChild("Grid");
        grid = gridNode->AddComponent<eng::RectTransform>();
        grid->SetAnchors({0, 0}, {1, 1});
        grid->SetSizeDelta({0, 0});
        auto* layout = gridNode->AddComponent<eng::GridLayoutGroup>();
        layout->SetCellSize({100, 80});
        layout->SetSpacing({6, 6});
        layout->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(10);
        gridNode->AddComponent<DragSink>();
        for (int i = 0; i < 400; ++i) {
            eng::Node* cell = gridNode->CreateChild("cell" + std::to_string(i));
            cell->AddComponent<eng::RectTransform>();
            cell->AddComponent<eng::Image>();
        }

        eng::Node* free = canvasNode->CreateChild("Free");
        auto* freeRect = free->AddComponent<eng::RectTransform>();
        freeRect->SetAnchors({0, 0}, {1, 1});
        freeRect->SetSizeDelta({0, 0});
        for (int i = 0; i < 100; ++i) {
            eng::Node* n = free->CreateChild("free" + std::to_string(i));
            auto* rt = n->AddComponent<eng::RectTransform>();
            rt->SetSizeDelta({60, 60});
            rt->SetAnchoredPosition({static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 150 - 700});
            n->AddComponent<eng::Image>()->SetRaycastTarget(i % 2 == 0);
            eng::Tweens::AnchorPosY(rt, rt->AnchoredPosition().y + 100, 1.0f + 0.01f * static_cast<float>(i))
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
        eng::Input::PressTouch(0, {300, 700});
        engine->RunFrames(3);
    }
    ~UiScene() { engine.reset(); }  // the screen and input state go with the engine
};

void BM_UiFrame500ElementsWith100Tweens(benchmark::State& state) {
    UiScene scene;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        eng::LayoutRebuilder::MarkLayoutForRebuild(scene.grid);
        eng::Input::MoveTouch(0, {300.0f + static_cast<float>(frame % 40), 700.0f + static_cast<float>(frame % 7)});
        scene.engine->StepFrame();
    }
}
BENCHMARK(BM_UiFrame500ElementsWith100Tweens)->Unit(benchmark::kMicrosecond);

void BM_LayoutRebuildOf400Cells(benchmark::State& state) {
    UiScene scene;
    for (auto _ : state) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.grid);
}
BENCHMARK(BM_LayoutRebuildOf400Cells)->Unit(benchmark::kMicrosecond);

void BM_RaycastOver500Elements(benchmark::State& state) {
    UiScene scene;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(eng::EventSystem::RaycastAll({static_cast<float>(100 + i % 800), 900}));
    }
}
BENCHMARK(BM_RaycastOver500Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
