#include "play/flow/screen_play.hpp"

#include "engine/core/log.hpp"
#include "play/puzzle/level_control.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<ScreenPlay> ScreenPlay::ScreenPlayInstance;

void ScreenPlay::LoadClues(const ClueConfig& config) {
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

void ScreenPlay::SetZoomDef() { NOT_YET_BUILT("ScreenPlay::SetZoomDef"); }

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
        if (!clue || !clue->Characters().Contains(name)) continue;
        clue->SetCharacterDone(name);
        row->SetClueFinish();
    }
    CheckLevelComplete();
    views->SortClues();
}

void ScreenPlay::CheckLevelComplete() { NOT_YET_BUILT("ScreenPlay::CheckLevelComplete"); }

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
    (void)seat;
    NOT_YET_BUILT("ScreenPlay::BreakHeat");
}
