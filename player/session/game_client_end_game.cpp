// The end of a level: the interstitial step after the end-of-level popup, the level's result
// applied to the record, the story chapters' progress and the treasure-climb prize.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/random.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/session_hooks.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"

namespace {

constexpr const char* kInterPlacement = "EndLevel";
constexpr const char* kGold = "Gold";

// Wraps `action` so that however often the result is called, the action runs once.
std::function<void()> Once(std::function<void()> action) {
    // Copies of the returned function share this one slot through the pointer, so the popup
    // callback and the ad callback can each hold a copy and still spend the same single run.
    auto slot = std::make_shared<std::function<void()>>(std::move(action));
    return [slot] {
        if (!*slot) return;
        // The action leaves the slot before it runs, so if it calls back into the wrapper it finds
        // the slot empty and returns instead of running twice.
        std::function<void()> run = std::move(*slot);
        *slot = nullptr;
        eng::CallLogged("GameClient end-of-level action", run);
    };
}

// The entry of `chapter` in `data`, or null.
StoryData::Data* FindChapter(StoryData& data, const std::string& chapter) {
    for (StoryData::Data& entry : data.Datas)
        if (entry.StoryName == chapter) return &entry;
    return nullptr;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Each path hands on the same run-once wrapper: called directly when no ad is due, from the
// popup's answer, or from the interstitial. The caller's next step therefore happens once even if
// a popup or an ad reports back twice.
void GameClient::OnAfterPopupEndGame(std::function<void()> action) {
    std::function<void()> run = Once(std::move(action));
    UserInfo* record = UInfo.get();
    const bool adsDue = !UserInfoUtils::IsNoAdsToDay(record) &&
                        UserInfoUtils::GetCurrentPassedLevel(record) >= ConfigManager::GetLevelShowInterAds() &&
                        GameAds::IsInterAdReady();
    if (!adsDue) {
        run();
        return;
    }
    // The bundle offer takes the place of a direct interstitial. A popup that is already open is
    // not opened again, and the interstitial is then shown straight away.
    if (CheckShowNoAdBunle() && !SessionHooks::IsNoAdsPopupOpen()) {
        // An offer counts only when its popup opens; without one it is declined unseen.
        if (SessionHooks::HasNoAdsPopup()) OnShowNoAdBundle();
        // Only the popup's first close answer counts, so a second one shows no second ad.
        SessionHooks::OpenNoAdsPopup([run, answered = std::make_shared<bool>(false)](bool goOn) {
            if (std::exchange(*answered, true)) return;
            if (goOn)
                GameAds::ShowInterAds(run, kInterPlacement);
            else
                run();
        });
        return;
    }
    GameAds::ShowInterAds(run, kInterPlacement);
}

// A campaign win raises the level before the streak is updated, so IncreaseWinStreak receives the
// new level: a win that starts at CurLevel 7 passes 8. A loss in story mode changes nothing, and a
// mode other than the two known ones is ignored.
void GameClient::EndGame(bool win, int32_t mode) {
    UserInfo* record = UInfo.get();
    if (!record) return;
    if (mode == kModeStory) {
        if (win) CompleteShortStory();
        return;
    }
    if (mode != kModeCampaign) return;
    if (win) {
        CompleteCampaign();
        if (record->Progress) record->IncreaseWinStreak(record->Progress->CurLevel);
    } else {
        UserInfoUtils::SaveLevelExtraLife(record, 0);
        record->DownWinstreak();
    }
    UpdateTreasureClimbData(win);
}

void GameClient::CompleteCampaign() {
    UserInfo* record = UInfo.get();
    if (record->Progress) ++record->Progress->CurLevel;
    if (UserInfoUtils::HasJoinExtraLife(record))
        UserInfoUtils::SaveLevelExtraLife(record, UserInfoUtils::GetLevelExtraLife(record) + 1);
    OnUpdateUserInfo(true);
}

void GameClient::UpdateTreasureClimbData(bool win) {
    UserInfo* record = UInfo.get();
    UserInfoUtils::TreasureClimbData climb = UserInfoUtils::GetTreasureClimbData(record);
    const OtherConfig& config = ConfigManager::OtherConfig;
    // A climb at the top floor is frozen here until the prize is claimed. The claim moves Level
    // one past the top, which this same test also rejects, so later levels leave a claimed climb
    // alone.
    if (climb.Level >= config.TreasureLevel || !UserInfoUtils::IsTreasureClimbLive(climb)) return;
    if (win) {
        ++climb.Level;
        const float count = static_cast<float>(climb.PlayerCount);
        const float least = static_cast<float>(config.TreasureMinPlayer);
        // The new count is drawn between the midpoint of least and count, and count itself, then
        // cut to a whole number. With 100 players and a minimum of 20 the draw runs from 20 + 80 *
        // 0.5 = 60 up to 100.
        climb.PlayerCount = static_cast<int32_t>(eng::Random::Range(least + (count - least) * 0.5f, count));
    } else {
        climb.PlayerCount = 0;
    }
    UserInfoUtils::UpdateTreasureClimbData(record, climb);
    OnUpdateUserInfo(true);
    SessionHooks::OpenTreasureClimb();
}

// The story data is held in a local copy and entry points into it, so edits reach the record only
// through SaveStoryData at the end. An unknown chapter returns before anything is saved or
// broadcast.
void GameClient::CompleteShortStory() {
    UserInfo* record = UInfo.get();
    const std::string chapter = SessionHooks::StoryChapterName();
    StoryData data = UserInfoUtils::EnsureHaveStoryData(record);
    StoryData::Data* entry = FindChapter(data, chapter);
    if (!entry) return;
    const std::string shortStory = SessionHooks::ShortStoryName();
    // Replaying a finished short story adds no second name, so the list holds a story once however
    // often it is won.
    if (!Contains(entry->ShortStoryCompletes, shortStory)) entry->ShortStoryCompletes.push_back(shortStory);
    if (entry->Process() >= entry->Total && !entry->ClaimedReward) {
        const auto config = ConfigManager::StoryConfigs.find(chapter);
        // A chapter that has no configuration gets an empty reward, which avoids reading through
        // the end iterator.
        const CardReward rewards = config != ConfigManager::StoryConfigs.end() ? config->second.Rewards : CardReward{};
        UserInfoUtils::TraThuong(record, &rewards, "story_complete");
        entry->ClaimedReward = true;
        SessionHooks::QueueNewAvatar(rewards);
        if (rewards.Contains(kGold))
            SessionHooks::LogEarned(UserInfoUtils::GetCurrentPassedLevel(record), "CompleteStory", kGold,
                                    rewards.GetGold());
    }
    UserInfoUtils::SaveStoryData(record, data);
    OnUpdateUserInfo(true);
}

// This must be asked before EndGame records the story win, because CompleteShortStory adds the
// name that turns the answer to false.
bool GameClient::ShouldClaimGoldStory() {
    StoryData data = UserInfoUtils::EnsureHaveStoryData(UInfo.get());
    const StoryData::Data* entry = FindChapter(data, SessionHooks::StoryChapterName());
    return entry && !Contains(entry->ShortStoryCompletes, SessionHooks::ShortStoryName());
}

void GameClient::UnlockStoryByGold(const std::string& storyName, const std::function<void()>& refreshCallback) {
    UserInfo* record = UInfo.get();
    StoryData data = UserInfoUtils::EnsureHaveStoryData(record);
    StoryData::Data* entry = FindChapter(data, storyName);
    if (!entry) return;
    // This changes the local copy only. It is saved before the callback runs, so a refresh that
    // asks IsStoryUnlocked reads the stored purchase.
    entry->UnlockByGold = true;
    UserInfoUtils::SaveStoryData(record, data);
    if (refreshCallback) eng::CallLogged("GameClient::UnlockStoryByGold refresh", refreshCallback);
}

bool GameClient::IsStoryUnlocked(const std::string& storyName) {
    StoryData data = UserInfoUtils::EnsureHaveStoryData(UInfo.get());
    const StoryData::Data* entry = FindChapter(data, storyName);
    return entry && entry->UnlockByGold;
}

void GameClient::ClaimTreasureClimb() {
    UserInfo* record = UInfo.get();
    UserInfoUtils::TreasureClimbData climb = UserInfoUtils::GetTreasureClimbData(record);
    const OtherConfig& config = ConfigManager::OtherConfig;
    // The floor must equal the top exactly: a lower one has not earned the prize, and one past the
    // top has already been paid.
    if (!record || !UserInfoUtils::IsTreasureClimbLive(climb) || climb.Level != config.TreasureLevel) return;
    // One past the top is the mark for a claimed prize; a second call then fails the equality test
    // above.
    climb.Level = config.TreasureLevel + 1;
    // The jackpot is shared among the remaining players and the fraction is dropped: 1000 gold
    // over 7 players gives 142.
    const auto gold = static_cast<int64_t>(static_cast<float>(config.TreasureGold) /
                                           static_cast<float>(climb.PlayerCount));
    // The climb is stored before the grant, whose save then keeps the prize taken.
    UserInfoUtils::UpdateTreasureClimbData(record, climb);
    GeneralReward reward;
    reward.AddGold(gold);
    UserInfoUtils::TraThuong(record, &reward, "ClaimTreasurClimb");
    PopupDisplayReward::Create(reward);
    OnUpdateUserInfo(true);
    SessionHooks::LogEarned(UserInfoUtils::GetCurrentPassedLevel(record), "ClaimJackpotStreak", kGold, gold);
}
