/*
 * Runs the logic of the level screen: it passes the puzzle's calls on to the views and decides
 * when the level is won. OnActive prepares labels, hearts, feature buttons and zoom gadget;
 * LoadClues clears the won flag and fills the clue list. Each placement enters through
 * SetCharacterClueDone, which marks the rows, runs the win test and sorts the rows. Views are
 * reached through handles tested before use, so a missing view skips its part. The settings,
 * no-ads and cheat buttons go through static hooks that other features replace.
 */
#include "play/flow/screen_play.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#if ZG_DEVELOPER_TOOLS
#include "play/devtools/popup_cheat.hpp"
#endif
#include "play/flow/game_manager.hpp"
#include "play/flow/level_area_safe.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/level_control.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<ScreenPlay> ScreenPlay::ScreenPlayInstance;

namespace {

// Until the features above the play screen install their hooks.
void NoSettings() { NOT_YET_BUILT("PopupSetting::Create"); }
void NoRemoveAds() { NOT_YET_BUILT("PopupRemoveAds::Create"); }
#if ZG_DEVELOPER_TOOLS
void OpenCheat() { PopupCheat::Create(); }
#endif

}  // namespace

std::function<void()> ScreenPlay::openSettings = NoSettings;
std::function<void()> ScreenPlay::openRemoveAds = NoRemoveAds;
#if ZG_DEVELOPER_TOOLS
std::function<void()> ScreenPlay::openCheat = OpenCheat;
#endif

// The instance and the hooks are static and outlive a screen, so a hook installed by one test
// would otherwise still be there in the next.
void ScreenPlay::ResetForTests() {
    ScreenPlayInstance = nullptr;
    openSettings = NoSettings;
    openRemoveAds = NoRemoveAds;
#if ZG_DEVELOPER_TOOLS
    openCheat = OpenCheat;
#endif
}

namespace {

/// The 0-based index of the campaign level being played (0 without a record).
int CurrentLevelIndex() {
    const GameClient* client = GameClient::Instance.Get();
    return UserInfoUtils::GetCurrentPassedLevel(client ? client->UInfo.get() : nullptr);
}

/// Every label shows `text`; only the label at `shown` is visible (none for an index outside).
void ShowLabels(const std::vector<eng::Handle<eng::Text>>& labels, const std::string& text, int shown) {
    // Hidden labels get the text too. A null entry is skipped but keeps its index, so the labels
    // after it still match their modes.
    for (size_t i = 0; i < labels.size(); ++i) {
        eng::Text* label = labels[i].Get();
        if (!label) continue;
        label->SetText(text);
        label->GetNode()->SetActive(static_cast<int>(i) == shown);
    }
}

}  // namespace

void ScreenPlay::OnActive() {
    ScreenBase::OnActive();
    LoadNewGame();
    CheckAllFeatures();
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->AdjustPlayCameraFitSafeAreaAndBannerAd();
    // Set both ways, so a reused screen can hide the gadget again. Index 99, shown as "Lv.100",
    // hides it; index 100 is the first to show it.
    if (eng::Node* gadget = zoomGadget.Get()) gadget->SetActive(CurrentLevelIndex() >= kZoomFromLevelIndex);
    MoveIn();
}

void ScreenPlay::LoadNewGame() {
    if (UICharacterViews* strip = characterViews.Get()) strip->Clear();
    // Without a manager the campaign label is used.
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    if (manager && manager->GameMode == GameMode::Story)
        SetLevelLbStory();
    else
        SetLevelLbCampaign();
    if (UIHealthViews* hearts = healthViews.Get()) hearts->SetData(kDefaultHearts);
}

void ScreenPlay::SetLevelLbCampaign() {
    const int index = CurrentLevelIndex();
    // The index is 0-based and the text 1-based: index 4 shows "Lv.5", while the label's mode is
    // taken from 4.
    ShowLabels(levelLb, eng::Format("Lv.{0}", index + 1), GameManager::LevelMode(index));
}

void ScreenPlay::SetLevelLbStory() {
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    const std::string chapter = manager ? manager->ShortStoryNameCurrent : std::string();
    // An empty chapter name is not looked up; the labels are then blank.
    ShowLabels(levelLb, chapter.empty() ? std::string() : Localization::Get(chapter), 0);
}

void ScreenPlay::CheckAllFeatures() {
    // The tree is searched on the first call only. A button added under the screen later is not
    // checked unless getAllFeatures is cleared.
    if (!getAllFeatures) {
        allFeatures.clear();
        for (UIFeatureButton* button : GetNode()->GetComponentsInChildren<UIFeatureButton>(true)) allFeatures.emplace_back(button);
        getAllFeatures = true;
    }
    for (const eng::Handle<UIFeatureButton>& handle : allFeatures)
        if (UIFeatureButton* button = handle.GetLive()) button->CheckUnlock();
}

void ScreenPlay::MoveIn() {
    if (eng::LegacyAnimation* clips = anim.Get()) clips->Play("ScreenPlay_In");
}

void ScreenPlay::MoveOut() {
    if (eng::LegacyAnimation* clips = anim.Get()) clips->Play("ScreenPlay_Out");
}

void ScreenPlay::OnSetting() {
    // An emptied hook makes the press do nothing; calling an empty std::function would throw.
    if (openSettings) eng::CallLogged("ScreenPlay::openSettings", openSettings);
}

void ScreenPlay::OnRemoveAd() {
    if (openRemoveAds) eng::CallLogged("ScreenPlay::openRemoveAds", openRemoveAds);
}

#if ZG_DEVELOPER_TOOLS
void ScreenPlay::OnCheat() {
    if (openCheat) eng::CallLogged("ScreenPlay::openCheat", openCheat);
}
#endif

// Touches nothing but the hearts, so the clues, cards and labels of the running level stay as they
// are.
void ScreenPlay::PlayOn(int life) {
    if (UIHealthViews* hearts = healthViews.Get()) hearts->SetData(life);
}

// Clears the won flag first, which arms the win test again for the level being loaded. The strip
// is scrolled after SetData because its cards come from the clue rows.
void ScreenPlay::LoadClues(const ClueConfig& config) {
    *levelWon_ = false;
    if (UIClueViews* views = clueViews.Get()) views->SetData(config);
    if (UICharacterViews* strip = characterViews.Get()) {
        strip->SetScrollViewVisibleItems();
        strip->SetScrollLeftSide();
    }
}

void ScreenPlay::AddCharacterName(const NameSet& names) {
    if (UICharacterViews* strip = characterViews.Get())
        for (const std::string& name : names) strip->AddCharacter(name);
}

void ScreenPlay::InitAllUICharacter() {
    if (UICharacterViews* strip = characterViews.Get()) strip->InitAllUICharacter();
}

void ScreenPlay::SetZoomDef() {
    // The silent setter keeps OnZoom from running, so both fields are reset by hand. A zoomPre
    // left at 3 would make a first move to 1 count as zooming out.
    if (eng::Slider* slider = zoomSlider.Get()) slider->SetValueWithoutNotify(0);
    Zoom = 0;
    zoomPre = 0;
}

void ScreenPlay::OnZoom(eng::Slider* slider) {
    if (!slider) return;
    const float value = slider->Value();
    // Moving from 5 down to 3 pulls the board back first, then Zoom goes from 2.0 to 1.2. Moving
    // up leaves the board where it is.
    if (value < zoomPre) MoveBackRootLevel(slider);
    zoomPre = value;
    Zoom = value * kZoomPerStep;
    // Comes after Zoom is set, so that the pan limits are worked out from the new value.
    if (play::LevelAreaSafe::GetBoundByZoom) eng::CallLogged("LevelAreaSafe::GetBoundByZoom", play::LevelAreaSafe::GetBoundByZoom);
}

void ScreenPlay::MoveBackRootLevel(eng::Slider* slider) {
    const LevelControl* level = LevelControl::LevelControlInstance.GetLive();
    eng::Node* root = level ? level->GetNode()->Parent() : nullptr;
    // A maximum of 0 or less is refused because it divides the value below.
    if (!root || !slider || !(slider->MaxValue() > 0)) return;
    const eng::Vec3 p = root->Position();
    // Scales the current position, not the one the zoom-out began at, so steps compound. With a
    // maximum of 5 and a distance of 10, moving to 4 gives 8, then moving to 3 gives 4.8. At 0 the
    // root lands on the origin.
    if (p.Magnitude() > 0.00001f) root->SetPosition(p * (slider->Value() / slider->MaxValue()));
}

void ScreenPlay::SelectCharacterByNameText(const std::string& name) {
    if (UICharacterViews* strip = characterViews.Get()) strip->SelectCharacterByNameText(name);
    if (LevelControl* level = LevelControl::LevelControlInstance.GetLive()) level->TweenCharacterClue(name);
    Utils::UISelectableVibration();
}

void ScreenPlay::SetCharacterClueDone(const std::string& name) {
    UIClueViews* views = clueViews.Get();
    if (!views) return;
    for (const eng::Handle<UIClue>& handle : views->uiClues) {
        UIClue* row = handle.GetLive();
        UIStoryText* clue = row ? row->Clue() : nullptr;
        // Rows without this name are passed over, so SetClueFinish runs only on rows the placement
        // concerns.
        if (!clue || !clue->Characters().Contains(name)) continue;
        clue->SetCharacterDone(name);
        row->SetClueFinish();
    }
    // Follows the whole loop because one name can stand in several rows, and the test needs all
    // their marks.
    CheckLevelComplete();
    views->SortClues();
}

void ScreenPlay::CheckLevelComplete() {
    if (*levelWon_) return;
    // One live row with an unfinished clue ends the test. Rows that are gone or have no clue text
    // do not hold the win back.
    if (const UIClueViews* views = clueViews.Get())
        for (const eng::Handle<UIClue>& handle : views->uiClues)
            if (const UIClue* row = handle.GetLive(); row && row->Clue() && !row->Clue()->ClueFinish()) return;
    *levelWon_ = true;
    // The flag is already set here, so a placement made while the win is being reported cannot
    // report it again.
    const int seconds = GameManager::GetPlayTime();
    const int powerUps = GameManager::GetPowerUpUse();
    const UIHealthViews* hearts = healthViews.Get();
    const int heal = hearts ? hearts->Heal : 0;
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    if (manager && manager->GameMode == GameMode::Story) {
        PlayAnalytics::StoryComplete(GameManager::StoryPanelName(), manager->ShortStoryNameCurrent, powerUps, seconds, heal);
    } else {
        // The analytics get the 1-based number the label shows, while the mode is looked up with
        // the 0-based index.
        const int index = CurrentLevelIndex();
        PlayAnalytics::LevelComplete(index + 1, powerUps, seconds, heal);
        PlayAnalytics::LevelLog(index + 1, seconds, 0, ConfigManager::GetLevelMode(GameManager::LevelMode(index)), true);
    }
    // Opened last, after play time, power-up use and hearts have been read and logged.
    PopupEndGame::Create(true);
}

void ScreenPlay::ScrollClueViewToHead() {
    if (UIClueViews* views = clueViews.Get()) views->ScrollToHead();
}

void ScreenPlay::SetSeatHolder(UICharacter* c) {
    if (UICharacterViews* strip = characterViews.Get()) strip->SetSeatHolder(c);
}

void ScreenPlay::DoneSeatHideUI(const std::string& character) {
    if (UICharacterViews* strip = characterViews.Get()) strip->DoneSeatHideUI(character);
}

void ScreenPlay::BreakHeat(Seat* seat) {
    if (UIHealthViews* hearts = healthViews.Get()) hearts->BreakHeart(seat);
}

void ScreenPlay::ShowUIUsePowerup(PowerUp kind) {
    if (UIUsingPowerup* banner = usingPowerup.Get()) banner->Using(kind);
}

void ScreenPlay::HideUIUsePowerup() {
    if (UIUsingPowerup* banner = usingPowerup.Get()) banner->UnUsing();
}
