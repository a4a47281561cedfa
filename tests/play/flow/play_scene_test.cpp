// The play subsystem's part of the scene: the tutorial manager comes from its template, with both
// overlays, on the UI's top layer when there is a UI manager.
#include "play/flow/play_scene.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "play/play_templates.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

namespace {

// Builds the play part of the scene under a managers node and checks where the tutorial manager
// lands. BuildPlayScene instantiates registered templates, so SetUp registers them first. The
// parent depends on whether a UI manager exists at the time of the call.
class PlaySceneTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        RegisterPlayTemplates();
    }
};

TEST_F(PlaySceneTest, TheTutorialManagerHasItsOverlaysOnTheTopLayer) {
    auto* ui = scene_->CreateChild("UIManager")->AddComponent<UIManager>();
    eng::Node* top = scene_->CreateChild("UILayerTop");
    top->AddComponent<eng::RectTransform>();
    // The layer must be assigned before BuildPlayScene runs, because the manager's parent is
    // chosen during that call.
    ui->UILayerTop = top;
    eng::Node* managers = scene_->CreateChild("Managers");
    BuildPlayScene(managers);
    TutorialManager* tutorials = TutorialManager::Instance.GetLive();
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(tutorials->GetNode()->Parent(), top);
    ASSERT_EQ(tutorials->Tutorials.size(), 2u);
    for (const auto& overlay : tutorials->Tutorials) {
        ASSERT_TRUE(overlay.Live());
        EXPECT_FALSE(overlay->GetNode()->ActiveSelf()) << "hidden until its tutorial begins";
    }
    tutorials->Tutorials[0]->Begin();
    // Active in the hierarchy also requires every ancestor to be active, so this covers the
    // manager and the layer above the overlay.
    EXPECT_TRUE(tutorials->Tutorials[0]->GetNode()->ActiveInHierarchy());
}

TEST_F(PlaySceneTest, WithoutAUIManagerTheTutorialsSitUnderTheManagers) {
    eng::Node* managers = scene_->CreateChild("Managers");
    BuildPlayScene(managers);
    TutorialManager* tutorials = TutorialManager::Instance.GetLive();
    ASSERT_NE(tutorials, nullptr);
    // With no top layer available, the node passed in becomes the parent.
    EXPECT_EQ(tutorials->GetNode()->Parent(), managers);
    EXPECT_EQ(tutorials->Tutorials.size(), 2u);
}

}  // namespace
