/*
 * Fills the home page from the player's record and the config, and routes its buttons to popups or
 * to the level loader. Each step fetches the record anew through Record, so a missing session
 * falls back to defaults instead of stale data. CheckJackpotStreakGadgetState stores the end time
 * that PlayTimeJackpotStreak, run from Update, counts down to. The gadget's look and its button
 * share the tests ClimbCachedWithoutPlayers and ClimbNeedsJoin, which must be asked in that order.
 */
#include "play/flow/home_panel.hpp"

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "meta/battle_pass/battle_pass.hpp"
#include "meta/daily_gift/daily_gift.hpp"
#include "meta/extra_life/popup_extra_life.hpp"
#include "meta/lobby/lobby_widgets.hpp"
#include "meta/shop/shop_panel.hpp"
#include "meta/treasure_climb/treasure_climb.hpp"
#include "meta/win_streak/popup_winstreak.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#if ZG_DEVELOPER_TOOLS
#include "play/devtools/popup_cheat.hpp"
#endif

eng::Handle<HomePanel> HomePanel::Instance;

namespace {

UserInfo* Record() {
    GameClient* session = GameClient::Instance.GetLive();
    return session ? session->UInfo.get() : nullptr;
}

void Show(const eng::Handle<eng::Node>& node, bool on) {
    if (eng::Node* n = node.Get()) n->SetActive(on);
}

void ShowLabel(const eng::Handle<eng::Text>& label, bool on) {
    if (eng::Text* t = label.Get()) t->GetNode()->SetActive(on);
}

bool HoldsExtraLife(UserInfo* record) {
    const MaterialData* extra = UserInfoUtils::GetCurrentMaterial(record, "ExtraLife");
    return extra && extra->Num > 0;
}

}  // namespace

int32_t HomePanel::LevelIndex() {
    UserInfo* record = Record();
    return record && record->Progress ? record->Progress->CurLevel : 0;
}

// The order matters to the player: labels and feature buttons are up to date before
// CheckShowPopupCanClaim may open tutorials or a popup over them.
void HomePanel::Init() {
    SetData();
    CheckAllFeatures();
    CheckShowPopupCanClaim();
    CheckJackpotStreakCur();
    if (UIGadgetSideAnimate* left = gadgetLeft.GetLive()) left->Play();
    if (UIGadgetSideAnimate* right = gadgetRight.GetLive()) right->Play();
    LoadLevelTheme();
    if (UIFeatureButton::CheckUnlock(FeatureType::BattlePass)) isCheckClaimBattlePassPointOnlyOnce = true;
}

void HomePanel::SetData() {
    const int32_t index = LevelIndex();
    // The index counts from 0, the label from 1: index 0 is shown as level 1.
    const std::string label = eng::Format(Localization::Get("LevelMainLb"), index + 1);
    for (const auto& level : levelCurs)
        if (eng::Text* t = level.Get()) t->SetText(label);
    // With LevelMax 100, index 99 is level 100 and still playable, while index 100 is level 101
    // and shows the marker.
    const bool soon = ConfigManager::OtherConfig.LevelMax < index + 1;
    Show(comingSoon, soon);
    const int mode = GameManager::LevelMode(index);
    // At most one button stays visible, the one whose position equals the mode. Past the last
    // level all are hidden, and a mode without a button shows none.
    for (size_t i = 0; i < playBtn.size(); ++i) Show(playBtn[i], !soon && static_cast<int>(i) == mode);
}

void HomePanel::LoadLevelTheme() {
    eng::Node* root = themeRoot.Get();
    if (!root) return;
    // The root is hidden while its building is swapped and comes back at the end, even when no
    // template was found.
    root->SetActive(false);
    for (eng::Node* child : root->Children()) eng::Destroy(child);
    const auto& themes = ConfigManager::LevelThemeNames;
    if (!themes.empty()) {
        const size_t index = static_cast<size_t>(LevelIndex());
        // An index past the list does not wrap around but falls back to the first theme: with five
        // themes, index 5 and index 9 both use themes[0]. A negative index turns into a huge
        // unsigned number and lands there too.
        const std::string& theme = index < themes.size() ? themes[index] : themes[0];
        const std::string path = "BuildingHome/" + theme;
        if (eng::Resources::HasTemplate(path)) eng::Resources::InstantiateTemplate(path, root);
        else eng::Log::Warning("HomePanel: no building template " + path);
    }
    root->SetActive(true);
}

void HomePanel::CheckAllFeatures() {
    // The search through the children runs on the first call only, so a button added below the
    // panel later is not picked up. The unlock test itself runs on every call.
    if (!getAllFeatures) {
        getAllFeatures = true;
        allFeatures.clear();
        for (UIFeatureButton* button : GetComponentsInChildren<UIFeatureButton>(true)) allFeatures.emplace_back(button);
    }
    for (const auto& feature : allFeatures)
        if (UIFeatureButton* button = feature.GetLive()) button->CheckUnlock();
}

void HomePanel::CheckShowPopupCanClaim() {
    TutorialManager* tutorials = TutorialManager::Instance.GetLive();
    if (tutorials) {
        tutorials->Tutorial_UnlockStory();
        tutorials->Tutorial_ExtraLife();
        tutorials->Tutorial_DailyGift();
    }
    CheckExtraLifeProgress();
    // This tutorial comes after the extra-life step, which may itself open PopupExtraLife.
    if (tutorials) tutorials->Tutorial_UnlockJackpotStreak();
}

void HomePanel::CheckExtraLifeProgress() {
    UserInfo* record = Record();
    eng::Slider* slider = extraLifeProgress.Get();
    const bool joined = record && UserInfoUtils::HasJoinExtraLife(record);
    if (slider) slider->GetNode()->SetActive(joined);
    if (!joined) return;
    const int32_t counter = UserInfoUtils::GetLevelExtraLife(record);
    const int32_t requirement = ConfigManager::OtherConfig.ExtraLifeLevelRequire;
    if (slider) {
        // The maximum goes in first so that the value is set against the new range. The label
        // below reads both numbers back from the slider, so text and bar agree; without a slider
        // it uses the raw numbers.
        slider->SetMaxValue(static_cast<float>(requirement));
        slider->SetValue(static_cast<float>(counter));
    }
    Show(extraLifeActiveEff, counter >= requirement);
    if (eng::Text* label = extraLifeProgressValue.Get()) {
        const float value = slider ? slider->Value() : static_cast<float>(counter);
        const float max = slider ? slider->MaxValue() : static_cast<float>(requirement);
        label->SetText(eng::Format("{0}/{1}", value, max));
    }
    // A full counter opens the popup only while no "ExtraLife" is held. With a requirement of 10,
    // a counter of 10 and none held, it opens again on each refresh until one is.
    if (counter >= requirement && !HoldsExtraLife(record)) PopupExtraLife::Create();
}

bool HomePanel::ClimbCachedWithoutPlayers() {
    UserInfo* record = Record();
    const CacheGameData* cache = CacheGameData::Instance.GetLive();
    return record && cache && cache->treasureClimb && UserInfoUtils::GetTreasureClimbData(record).PlayerCount == 0;
}

bool HomePanel::ClimbNeedsJoin() {
    UserInfo* record = Record();
    const UserInfoUtils::TreasureClimbData climb =
        record ? UserInfoUtils::GetTreasureClimbData(record) : UserInfoUtils::TreasureClimbData{};
    // The top floor itself still counts as running: with TreasureLevel 7, floor 7 goes on and
    // floor 8 needs a new start.
    return climb.JoinTime < TimeUtils::Now().AddDays(-1) || climb.Level > ConfigManager::OtherConfig.TreasureLevel ||
           climb.PlayerCount <= 0;
}

void HomePanel::CheckJackpotStreakGadgetState() {
    UserInfo* record = Record();
    const UserInfoUtils::TreasureClimbData climb =
        record ? UserInfoUtils::GetTreasureClimbData(record) : UserInfoUtils::TreasureClimbData{};
    // The same one-day span as in ClimbNeedsJoin, so the countdown ends when the climb becomes due
    // for a new join.
    endTimeJackpotStreak = climb.JoinTime.AddDays(1);
    // All three parts are switched off first, so each exit below turns on only what its own state
    // needs.
    ShowLabel(startJackpotStreakLb, false);
    ShowLabel(timeJackpotStreakLb, false);
    Show(jackpotStreakCurrent, false);
    // This test must precede ClimbNeedsJoin, because a player count of 0 satisfies that one as
    // well and would show the start label instead.
    if (ClimbCachedWithoutPlayers()) {
        ShowLabel(timeJackpotStreakLb, true);
        return;
    }
    if (ClimbNeedsJoin()) {
        ShowLabel(startJackpotStreakLb, true);
        return;
    }
    ShowLabel(timeJackpotStreakLb, true);
    Show(jackpotStreakCurrent, true);
    if (eng::Text* label = jackpotStreakCurrentLb.Get()) label->SetText(eng::Format("{0}", climb.Level));
}

void HomePanel::CheckJackpotStreakCur() {
    CheckJackpotStreakGadgetState();
    UserInfo* record = Record();
    // Without a record the floor is -1, which hides the tags. Tags and number share one threshold:
    // floor 2 shows neither, floor 3 shows both.
    const int32_t floor = record ? UserInfoUtils::GetLevelJackpotStreak(record) : -1;
    for (const auto& tag : streakTag) Show(tag, floor > 2);
    if (floor >= 3)
        if (eng::Text* label = streakLevelLb.Get()) label->SetText(eng::Format("{0}", floor));
}

void HomePanel::PlayTimeJackpotStreak() {
    eng::Text* label = timeJackpotStreakLb.Get();
    // Leaving before lastCheck is touched means that time spent hidden counts towards the
    // interval, so a label that reappears after a long pause is refreshed at once.
    if (!label || !label->GetNode()->ActiveInHierarchy()) return;
    const float now = static_cast<float>(eng::Time::TimeSinceStart());
    // The comparison is strict: with an interval of 1 and a last refresh at 10.0, a call at 11.0
    // is skipped and one at 11.1 refreshes. Game time only paces the refresh; the remaining time
    // comes from TimeUtils::Now.
    if (now - lastCheck <= interval) return;
    lastCheck = now;
    const eng::DateTime utcNow = TimeUtils::Now();
    // Past the end the text stays as it is; changing the gadget's state is left to
    // CheckJackpotStreakGadgetState.
    if (endTimeJackpotStreak > utcNow)
        label->SetText(eng::Format("{0}", ConfigManager::GetDisplayTimeSpanShort(endTimeJackpotStreak - utcNow)));
}

void HomePanel::OnPlay() {
    // LoadLevel does not test the energy itself, so this check has to come before it.
    if (GameManager::CheckTheLuc()) GameManager::LoadLevel();
    else PopupMoreEnergy::Create();
}

void HomePanel::OnBattlePass() { PopupBattlePass::Create(); }
void HomePanel::OnWinStreak() { PopupWinstreak::Create(); }
void HomePanel::OnDailyGift() { PopupDailyGift::Create(); }
void HomePanel::OnExtraLifeEvent() { PopupExtraLife::Create(); }
void HomePanel::OnNoAds() { PopupNoAds::Create(nullptr); }
void HomePanel::ShowPopupMaster() { PopupShowOffer::Create("DetectivePack"); }
#if ZG_DEVELOPER_TOOLS
void HomePanel::OnCheat() { PopupCheat::Create(); }
#endif

void HomePanel::OnTreasureClimb() {
    // Same order as in CheckJackpotStreakGadgetState, so that the button opens what the gadget
    // shows. Only the join branch reports to the analytics.
    if (ClimbCachedWithoutPlayers()) {
        PopupTreasureClimb::Create();
    } else if (ClimbNeedsJoin()) {
        PopupJoinTreasureClimb::Create(true);
        PlayAnalytics::OpenJackpotStreak();
    } else {
        PopupTreasureClimb::Create();
    }
}
