// The lobby widgets: the side buttons' timing, the cloud chain, the late decline button, the
// one-of-many switch and the clip list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/engine.hpp"
#include "meta/lobby/lobby_widgets.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/effects/tweeners/tween_position.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

class LobbyWidgetsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetUiFrameworkState();
    }
    /// Runs `seconds` of scaled time in steps of `dt` (below the engine's largest scaled step).
    void Run(double seconds, double dt = 0.05) { Steps(static_cast<int>(seconds / dt + 0.5), dt); }
};

TEST_F(LobbyWidgetsTest, SideButtonsPlayInTurnAndAHiddenOneOnlyAddsAWait) {
    eng::Node* panel = eng::Node::Create("side");
    auto* side = panel->AddComponent<UIGadgetSideAnimate>();
    std::vector<TweenScale*> tweens;
    for (int i = 0; i < 3; ++i) {
        auto* t = panel->CreateChild("btn" + std::to_string(i))->AddComponent<TweenScale>();
        t->from = {0, 0, 0};
        t->duration = 0.1f;
        t->ignoreTimeScale = false;
        tweens.push_back(t);
        side->tweens.emplace_back(t);
    }
    tweens[1]->GetNode()->SetActive(false);
    Step();  // the tweens played once on their own
    side->Play();
    // Frames of 0.03 s: each wait ends in the first frame at or after its end, so a button starts
    // at its time or up to a frame per wait before it later.
    std::vector<std::string> started;
    double t = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.03);
        t += 0.03;
        for (int i = 0; i < 3; ++i) {
            const std::string entry = "btn" + std::to_string(i);
            if (tweens[i]->Enabled() && std::find(started.begin(), started.end(), entry) == started.end()) {
                started.push_back(entry);
                const double due = i == 0 ? 0.2 : 0.8;
                const int waits = i == 0 ? 1 : 4;
                EXPECT_GE(t, due - 1e-6) << entry;
                EXPECT_LT(t, due + waits * 0.03 + 1e-6) << entry;
            }
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{"btn0", "btn2"}));
    EXPECT_EQ(tweens[1]->tweenFactor(), 0);  // rewound and never played

    side->Play();  // each initialisation starts over from the beginning
    EXPECT_EQ(tweens[0]->GetNode()->LocalScale(), (eng::Vec3{0, 0, 0}));
    EXPECT_FALSE(tweens[0]->Enabled());
}

int LiveClouds(eng::Node* sky) {
    int n = 0;
    for (eng::Node* child : sky->Children()) n += child->IsBeingDestroyed() ? 0 : 1;
    return n;
}

TEST_F(LobbyWidgetsTest, EachCloudStartsOneSuccessorAndLivesItsDriftsDuration) {
    eng::Node::Create("UI")->AddComponent<UIManager>();
    eng::Node* sky = eng::Node::Create("Sky");
    eng::Node* cloud = sky->CreateChild("Cloud");
    auto* drift = cloud->AddComponent<TweenPosition>();
    drift->from = {0, 0, 0};
    drift->to = {500, 0, 0};
    drift->duration = 30;
    drift->ignoreTimeScale = false;
    auto* loop = cloud->AddComponent<UICloudLoop>();
    loop->movement = drift;
    loop->spawnInterval = 10;
    loop->respawnPosition = {-40, 7};

    std::vector<int> alive;
    for (int second = 5; second <= 65; second += 10) {
        Run(second == 5 ? 5 : 10, 0.25);
        alive.push_back(LiveClouds(sky));
        if (second == 5) {
            EXPECT_FLOAT_EQ(loop->duration, 30);  // taken from the drift
        }
    }
    EXPECT_EQ(alive, (std::vector<int>{1, 2, 3, 3, 3, 3, 3}));
    // The newest cloud started at the respawn position and drifts from there.
    eng::Node* newest = sky->GetChild(sky->ChildCount() - 1);
    EXPECT_GT(newest->LocalPosition().x, -40);
    EXPECT_GT(newest->LocalPosition().y, 0);
    EXPECT_LE(newest->LocalPosition().y, 7);
}

TEST_F(LobbyWidgetsTest, TheDeclineButtonAppearsOnePointFourSecondsLate) {
    eng::Node* popup = eng::Node::Create("offer");
    auto* decline = popup->AddComponent<UINoThanksBtn>();
    decline->thanksBtn = popup->CreateChild("btnNoThanks");
    Step();
    EXPECT_FALSE(decline->thanksBtn->ActiveSelf());
    Run(1.35);
    EXPECT_FALSE(decline->thanksBtn->ActiveSelf());
    Run(0.1);
    EXPECT_TRUE(decline->thanksBtn->ActiveSelf());
}

TEST_F(LobbyWidgetsTest, TheSwitchLeavesOnlyTheNodeNamedLikeItselfAlone) {
    eng::Node* root = eng::Node::Create("root");
    std::vector<eng::Node*> nodes{root->CreateChild("Home"), root->CreateChild("Shop"), root->CreateChild("Story")};
    nodes[1]->SetActive(false);
    eng::Node* holder = eng::Node::Create("Shop");
    holder->SetActive(false);
    auto* toggle = holder->AddComponent<NodeToggleActive>();
    for (eng::Node* n : nodes) toggle->Toggles.emplace_back(n);
    holder->SetActive(true);
    EXPECT_FALSE(nodes[0]->ActiveSelf());
    EXPECT_FALSE(nodes[1]->ActiveSelf());  // the same name: left as it was
    EXPECT_FALSE(nodes[2]->ActiveSelf());
    nodes[1]->SetActive(true);
    nodes[0]->SetActive(true);
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(nodes[1]->ActiveSelf());
    EXPECT_FALSE(nodes[0]->ActiveSelf());
}

TEST_F(LobbyWidgetsTest, TheClipListGivesTheFirstClipOfAName) {
    AudioClipSelector clips;
    auto first = eng::AudioClip::Create("Tap", 0.1);
    clips.audioClips = {nullptr, eng::AudioClip::Create("Win", 1), first, eng::AudioClip::Create("Tap", 0.2)};
    EXPECT_EQ(clips.GetAudioClipByName("Tap"), first);
    EXPECT_EQ(clips.GetAudioClipByName("Lose"), nullptr);
}

}  // namespace
