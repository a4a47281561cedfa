// Starting levels: the energy test, campaign levels behind the transition, story chapters and
// the developer loader.

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/time.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_transition.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

namespace {

// Null without a client or without a record; CheckTheLuc then answers false and LoadLevel does
// nothing.
UserInfo* Record() {
    GameClient* client = GameClient::Instance.Get();
    return client ? client->UInfo.get() : nullptr;
}

void FadeOutMusic() {
    if (GameSoundManager* sound = GameSoundManager::instance.GetLive()) sound->StartFadeOutMusic();
}

}  // namespace

bool GameManager::CheckTheLuc() {
    UserInfo* record = Record();
    if (!record) return false;
    // Unlimited time is tested first, so a positive "TheLucUnlimit" count passes even when
    // "TheLuc" stands at 0.
    if (const MaterialData* unlimited = UserInfoUtils::GetCurrentMaterial(record, "TheLucUnlimit");
        unlimited && unlimited->Num > 0)
        return true;
    if (record->ListGTTGs)
        for (const GTTG& value : *record->ListGTTGs)
            if (value.Name == "TheLuc") return value.Val > 0;
    return false;
}

int GameManager::LevelMode(int index) {
    const std::vector<int32_t>& modes = ConfigManager::OtherConfig.LevelsMode;
    // The range test runs before the cast to an unsigned index. With three modes, index 2 reads
    // the last one, while -1 and 3 both give 0.
    return index >= 0 && index < static_cast<int>(modes.size()) ? modes[static_cast<size_t>(index)] : 0;
}

void GameManager::ResetAnalyticVarible() {
    // totalChar is left alone: LoadStory calls this after OpenLevel, so clearing it here could
    // wipe the seat count the new level has set.
    levelStartTime = static_cast<float>(eng::Time::TimeSinceStart());
    powerUpUse = 0;
    completedChar = 0;
}

// The cast drops the fraction, so 12.9 seconds count as 12.
int GameManager::GetPlayTime() { return static_cast<int>(eng::Time::TimeSinceStart() - levelStartTime); }

void GameManager::OpenLevel(const std::string& path) {
    // Clearing has to come before the instantiation below, since this loop destroys every child of
    // the root and would take the new level with it.
    if (eng::Node* root = LevelRoot())
        for (eng::Node* child : root->Children()) eng::Destroy(child);
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
    if (!eng::Resources::InstantiateTemplate(path, LevelRoot()))
        eng::Log::Error("GameManager: the level \"" + path + "\" is missing");
}

void GameManager::LoadLevel() {
    UserInfo* record = Record();
    if (!record || !record->Progress) return;
    // A request while a transition is open loads nothing, so it resets and logs nothing either.
    if (PopupTransition::Instance.Live()) return;
    // CurLevel counts from 0 and level names from 1: CurLevel 4 looks up the mode at index 4 but
    // loads "Level/L5".
    const int index = record->Progress->CurLevel;
    const int n = index + 1;
    // The transition gets this callback, so it captures only the number and looks the manager up
    // again when it runs. A level above LevelMax loads nothing.
    auto loader = [n] {
        GameManager* self = GameManagerInstance.GetLive();
        if (!self || n > ConfigManager::OtherConfig.LevelMax) return;
        FadeOutMusic();
        self->GameMode = ::GameMode::Campaign;
        self->ShortStoryNameCurrent.clear();
        self->OpenLevel("Level/L" + std::to_string(n));
        ShowTutorial();
    };
    // The counters and the start event follow only when a transition was really created.
    if (!PopupTransition::Create(LevelMode(index), loader, true)) return;
    ResetAnalyticVarible();
    PlayAnalytics::LevelStart(n, UserInfoUtils::GetCurrentGold(record));
}

void GameManager::LoadStory(const std::string& shortStoryName) {
    GameManager* self = GameManagerInstance.GetLive();
    if (!self) return;
    FadeOutMusic();
    self->GameMode = ::GameMode::Story;
    // "Retry" is a command, not a chapter name: it keeps the stored name, from which the path
    // below is built again.
    if (shortStoryName != "Retry") self->ShortStoryNameCurrent = shortStoryName;
    self->OpenLevel("Stories/" + self->ShortStoryNameCurrent);
    ResetAnalyticVarible();
    PlayAnalytics::StoryStart(StoryPanelName(), self->ShortStoryNameCurrent);
}

#if ZG_DEVELOPER_TOOLS
// The first letter, case-sensitive, picks mode and folder: "L12" becomes "Level/L12". Any other
// name leaves the mode as it was and the path empty, yet the old level is still cleared and the
// play screen still opens.
void GameManager::LoadLevelCheat(const std::string& levelName) {
    GameManager* self = GameManagerInstance.GetLive();
    if (!self) return;
    FadeOutMusic();
    if (eng::Node* root = self->LevelRoot())
        for (eng::Node* child : root->Children()) eng::Destroy(child);
    std::string path;
    if (levelName.starts_with("L")) {
        self->GameMode = ::GameMode::Campaign;
        path = "Level/" + levelName;
    } else if (levelName.starts_with("S")) {
        self->GameMode = ::GameMode::Story;
        path = "Stories/" + levelName;
    }
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
    if (!path.empty() && eng::Resources::IsValidPath(path)) eng::Resources::InstantiateTemplate(path, self->LevelRoot());
}
#endif

std::string GameManager::StoryPanelName() {
    NOT_YET_BUILT("GameManager::StoryPanelName");
    return {};
}
