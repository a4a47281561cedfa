#include "play/flow/screen_play.hpp"

#include "engine/core/log.hpp"
#include "play/puzzle/level_control.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<ScreenPlay> ScreenPlay::ScreenPlayInstance;

void ScreenPlay::LoadClues(const ClueConfig& config) {
    if (UIClueViews* views = clueViews.Get()) views->SetData(config);
    NOT_YET_BUILT("ScreenPlay::LoadClues card strip");
}

void ScreenPlay::AddCharacterName(const NameSet& names) {
    (void)names;
    NOT_YET_BUILT("ScreenPlay::AddCharacterName");
}

void ScreenPlay::InitAllUICharacter() { NOT_YET_BUILT("ScreenPlay::InitAllUICharacter"); }

void ScreenPlay::SetZoomDef() { NOT_YET_BUILT("ScreenPlay::SetZoomDef"); }

void ScreenPlay::SelectCharacterByNameText(const std::string& name) {
    NOT_YET_BUILT("ScreenPlay::SelectCharacterByNameText card strip");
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
