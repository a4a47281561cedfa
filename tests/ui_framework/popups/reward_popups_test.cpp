// The common reward popup (one at a time, its entries popping in, its close leading to the reward
// display) and the reward display (the gold counted into the bar, its sounds, its close).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../widgets/resource_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/scene/time.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

namespace {

using Zembra::GUI::PopupNhanThuongChung;

class RewardPopupTest : public resourcetest::BarSceneTest {
protected:
    static GeneralReward Reward(std::initializer_list<CardReward::value_type> amounts) {
        return GeneralReward(CardReward(amounts));
    }
    /// The reward cells under the open popup's container, in order.
    static std::vector<eng::Node*> Cells() {
        // Without an open popup this is an empty list, so a test can check the size before it
        // knows whether Instance is set.
        return PopupNhanThuongChung::Instance ? PopupNhanThuongChung::Instance->container->Children()
                                              : std::vector<eng::Node*>{};
    }
    /// `seconds` in steps of `dt`.
    void Run(double seconds, double dt = 0.025) { Steps(static_cast<int>(seconds / dt + 0.5), dt); }
};

TEST_F(RewardPopupTest, EntriesPopInOneByOneThenTheTapLabelFadesIn) {
    std::vector<std::string> drawn;
    // Has to be set before Create, which draws the entries within the call: `drawn` is checked
    // before any frame has run.
    PopupNhanThuongChung::showRewardItem = [&](eng::Node*, const std::string& code, int64_t amount) {
        drawn.push_back(code + "=" + std::to_string(amount));
    };
    PopupNhanThuongChung::Create(Reward({{"Gold", 50}, {"Hint", 2}, {"Eraser", 1}}));
    ASSERT_TRUE(PopupNhanThuongChung::Instance);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Gold=50", "Hint=2", "Eraser=1"}));
    std::vector<eng::Node*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    eng::Text* tap = PopupNhanThuongChung::Instance->tapToContinue.Get();
    EXPECT_FALSE(tap->GetNode()->ActiveSelf());
    EXPECT_EQ(tap->GetColor().a, 0);
    EXPECT_EQ(tap->GetText(), "Tap");

    // Steps are 0.025 s. The first entry starts at once, the second at 0.05 s, the third at 0.1 s,
    // and the label after one more wait, at 0.15 s. The checks fall between these points, at
    // 0.025, 0.075 and 0.175 s, and the last one at 0.725 s finds every animation finished.
    Run(0.025);
    EXPECT_GT(cells[0]->LocalScale().x, 0);
    EXPECT_EQ(cells[1]->LocalScale().x, 0);  // the next one 0.05 s later
    Run(0.05);
    EXPECT_GT(cells[1]->LocalScale().x, 0);
    EXPECT_EQ(cells[2]->LocalScale().x, 0);
    EXPECT_FALSE(tap->GetNode()->ActiveSelf());
    Run(0.1);  // after the last entry's wait
    EXPECT_TRUE(tap->GetNode()->ActiveSelf());
    EXPECT_LT(tap->GetColor().a, 1);
    Run(0.55);
    EXPECT_EQ(tap->GetColor(), (eng::Color{1, 1, 1, 1}));
    for (eng::Node* cell : cells) EXPECT_FLOAT_EQ(cell->LocalScale().x, 1);
}

TEST_F(RewardPopupTest, WithoutTheRewardCellInstalledTheCellLabelShowsTheEntry) {
    PopupNhanThuongChung::Create(Reward({{"Hint", 3}}));
    ASSERT_EQ(Cells().size(), 1u);
    // With no showRewardItem in place, the label is put together from the code and the amount:
    // {"Hint", 3} gives "Hint x3".
    EXPECT_EQ(Cells()[0]->GetComponentInChildren<eng::Text>(true)->GetText(), "Hint x3");
}

TEST_F(RewardPopupTest, OnlyOneRewardPopupExistsShownQueuedOrClosing) {
    // Tells the callbacks apart: the first popup's adds 1, the refused one's would add 10. The
    // final 1 means that the first ran once, despite two closes, and the other was dropped with
    // its reward.
    int actions = 0;
    PopupNhanThuongChung::CreateInQueue(Reward({{"Gold", 1}}), [&] { ++actions; });
    eng::Handle<PopupNhanThuongChung> first = PopupNhanThuongChung::Instance;
    ASSERT_TRUE(first);
    PopupNhanThuongChung::Create(Reward({{"Gold", 2}}), [&] { actions += 10; });
    PopupNhanThuongChung::CreateInQueue(Reward({{"Gold", 3}}));
    EXPECT_EQ(PopupNhanThuongChung::Instance, first);
    EXPECT_EQ(GamePopupManager::queuePopups.size(), 1u);

    Step();  // the queue shows it
    ASSERT_TRUE(first->GetNode()->ActiveSelf());
    first->OnClose();
    first->OnClose();  // a second tap does nothing more
    // The first popup is closing but still exists, so Instance refuses this reward as well and the
    // stored gold stays 1.
    PopupNhanThuongChung::Create(Reward({{"Gold", 4}}));
    EXPECT_EQ(PopupNhanThuongChung::Instance, first);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(first->generalReward.at("Gold"), 1);

    Run(0.4);  // hidden and gone: a new one may open
    EXPECT_FALSE(first);
    PopupNhanThuongChung::Create(Reward({{"Gold", 5}}));
    ASSERT_TRUE(PopupNhanThuongChung::Instance);
    EXPECT_EQ(PopupNhanThuongChung::Instance->generalReward.at("Gold"), 5);
}

TEST_F(RewardPopupTest, AQueuedPopupNeitherListensNorPopsInWhileItWaits) {
    PopupNhanThuongChung::CreateInQueue(Reward({{"Hint", 1}}));
    // Held as the base type so that it can be compared with the handles in ListNetworkData.
    eng::Handle<NetworkDataSync> queued(PopupNhanThuongChung::Instance.Get());
    auto listed = [&] {
        for (const auto& h : NetworkDataSync::ListNetworkData)
            if (h == queued) return true;
        return false;
    };
    // The toast is listed as open, which keeps the reward popup waiting. It is still there after 1
    // s and gone within 3 s.
    Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::TEXT, "hold");  // holds the queue
    Run(1);
    EXPECT_FALSE(listed());
    // The cells are built when the popup is shown, not when it is queued.
    EXPECT_TRUE(Cells().empty());
    Run(2);  // the toast has gone: the queue shows the reward popup
    EXPECT_TRUE(listed());
    EXPECT_EQ(Cells().size(), 1u);
}

TEST_F(RewardPopupTest, ClosingRunsTheCloseActionThenTheRewardDisplayWithTheSameReward) {
    std::vector<std::string> journal;
    PopupNhanThuongChung::Create(Reward({{"Gold", 20}, {"Hint", 1}}), [&] {
        // Notes whether the display already existed when the action ran, so plain "action" proves
        // the order.
        journal.push_back(PopupDisplayReward::Instance ? "action after display" : "action");
    });
    // No frame is stepped here: the close action and the creation of the display both happen
    // inside this call.
    PopupNhanThuongChung::Instance->OnClose();
    ASSERT_TRUE(PopupDisplayReward::Instance);
    EXPECT_EQ(journal, (std::vector<std::string>{"action"}));
    EXPECT_EQ(PopupDisplayReward::Instance->reward.at("Gold"), 20);
    EXPECT_EQ(PopupDisplayReward::Instance->reward.at("Hint"), 1);
}

// ---- the reward display ----

class RewardDisplayTest : public RewardPopupTest {
protected:
    void SetUp() override {
        RewardPopupTest::SetUp();
        // Before the display's template is first built, which loads its clips.
        audio = eng::Audio::Record();
        eng::AudioClips::Register("Sounds/Reward", 0.2);
        eng::AudioClips::Register("Sounds/Click", 0.05);
        // The main camera carries the audio listener, and the sound manager below plays the clips.
        // Without them the recorder would have no shots to count.
        eng::Node* cameraNode = eng::Node::Create("Main Camera");
        cameraNode->AddComponent<eng::Camera>()->SetMain(true);
        cameraNode->AddComponent<eng::AudioListener>();
        eng::Node::Create("Sound")->AddComponent<GameSoundManager>();
        eng::Time::SetTimeScale(0);  // the display runs on real time
        gold = bar->goldDisplay.Get();
    }
    // Counts one-shots by clip identity, so the appear and claim sounds are told apart even within
    // the same frame.
    size_t Plays(const std::shared_ptr<eng::AudioClip>& clip) {
        size_t n = 0;
        for (const auto& shot : audio->Of(eng::AudioEventKind::PlayOneShot)) n += shot.clip == clip ? 1 : 0;
        return n;
    }
    std::shared_ptr<eng::RecordingAudioDevice> audio;
    ResourceDisplay* gold = nullptr;
};

TEST_F(RewardDisplayTest, CountsTheGrantedGoldIntoTheBarAndCloses) {
    // The gold is granted and broadcast before the display opens, because the display takes the
    // reward off the bar again: 100 + 50 = 150, then 150 - 50 = 100 as the start of the count.
    UserInfoUtils::AddGold(Record(), 50);
    NetworkDataSync::SyncAll();
    ASSERT_EQ(gold->CurVal, 150);
    PopupDisplayReward::Create(Reward({{"Gold", 50}, {"Hint", 2}}));
    eng::Handle<PopupDisplayReward> display = PopupDisplayReward::Instance;
    ASSERT_TRUE(display);
    EXPECT_EQ(gold->CurVal, 100);  // back to the gold before the grant
    EXPECT_TRUE(gold->isDelaying);
    EXPECT_EQ(controller->flyGoldNum, 10);
    EXPECT_EQ(GamePopupManager::Count(), 0);  // never listed

    // The close is expected between 2.45 s and 2.55 s. All sounds have been played by the first
    // check; by the second the bar is back at 150 and no longer delayed.
    Run(2.45);
    EXPECT_FALSE(display->IsClosing());
    EXPECT_EQ(Plays(display->goldAppear), 6u);
    EXPECT_EQ(Plays(display->goldClaim), 6u);
    Run(0.1);
    EXPECT_TRUE(display->IsClosing());
    EXPECT_EQ(gold->CurVal, 150);
    EXPECT_FALSE(gold->isDelaying);
    Run(0.4);
    EXPECT_FALSE(display);
}

TEST_F(RewardDisplayTest, AGrantListedByTheRewardPopupEndsWithTheBarOnTheRecordsGold) {
    const GeneralReward reward = Reward({{"Gold", 75}, {"Hint", 1}});
    // The grant raises the record to 100 + 75 = 175. The tap then opens the display, which sets
    // the bar back to 175 - 75 = 100 and counts up again, so the bar must end on the record's
    // value and not 75 above it.
    UserInfoUtils::TraThuong(Record(), &reward, "test");
    EXPECT_EQ(gold->CurVal, 175);  // the grant's broadcast
    PopupNhanThuongChung::Create(reward);
    PopupNhanThuongChung::Instance->OnClose();  // the tap
    EXPECT_EQ(gold->CurVal, 100);
    // Long enough for the reward popup to hide and for the display to count, close and disappear.
    Run(3.2);
    EXPECT_FALSE(PopupNhanThuongChung::Instance);
    EXPECT_FALSE(PopupDisplayReward::Instance);
    EXPECT_FALSE(gold->isDelaying);
    EXPECT_EQ(gold->CurVal, 175);
    EXPECT_EQ(gold->lbCount->GetText(), "175");
}

TEST_F(RewardDisplayTest, ARewardWithoutGoldClosesAfterTwoSecondsAndAFrameWithoutCoinsOrSounds) {
    PopupDisplayReward::Create(Reward({{"Hint", 2}}));
    eng::Handle<PopupDisplayReward> display = PopupDisplayReward::Instance;
    // There is no gold to take back, so the bar keeps its 100.
    EXPECT_EQ(gold->CurVal, 100);
    // 79 steps of 0.025 s stop just short of 2 s. Three more reach 2.05 s, past the 2 s wait and
    // the one frame that follows it.
    Run(1.975);
    EXPECT_FALSE(display->IsClosing());
    Run(0.075);
    EXPECT_TRUE(display->IsClosing());
    EXPECT_EQ(controller->flyGoldNum, 0);
    EXPECT_TRUE(audio->Of(eng::AudioEventKind::PlayOneShot).empty());
}

TEST_F(RewardDisplayTest, ANewDisplayReplacesTheOpenOneAtOnce) {
    PopupDisplayReward::Create(Reward({{"Hint", 1}}));
    eng::Handle<PopupDisplayReward> first = PopupDisplayReward::Instance;
    // Unlike the common reward popup, which refuses a second one, the display gives way: Instance
    // points to the new one right away, and the old object is gone after the step.
    PopupDisplayReward::Create(Reward({{"Eraser", 1}}));
    EXPECT_NE(PopupDisplayReward::Instance, first);
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(PopupDisplayReward::Instance);
    EXPECT_EQ(PopupDisplayReward::Instance->reward.at("Eraser"), 1);
}

}  // namespace
