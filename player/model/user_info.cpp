#include "player/model/user_info.hpp"

#include <limits>

namespace {

// Takes over `from` when it is present.
template <class T>
void TakeOver(std::shared_ptr<T>& into, const std::shared_ptr<T>& from) {
    if (from) into = from;
}

}  // namespace

void UserInfo::Update(const UserInfo* other) {
    if (!other) return;
    TakeOver(Gamer, other->Gamer);
    TakeOver(ListGTTGs, other->ListGTTGs);
    TakeOver(ListMaterials, other->ListMaterials);
    TakeOver(ListMails, other->ListMails);
    TakeOver(ListOffers, other->ListOffers);
    TakeOver(Progress, other->Progress);
    TakeOver(WinStreak2, other->WinStreak2);
    TakeOver(BattlePass, other->BattlePass);
    // Appending a list to itself would read the entries it is adding (and invalidate the walk):
    // a record merged into itself, or sharing its pending list, keeps the list as it is.
    if (other->Rewards && other->Rewards != Rewards && !other->Rewards->empty()) {
        if (!Rewards) Rewards = std::make_shared<RewardList>();
        Rewards->insert(Rewards->end(), other->Rewards->begin(), other->Rewards->end());
    }
    TakeOver(CustomData, other->CustomData);
    if (GID == 0 && other->GID != 0) GID = other->GID;
}

std::shared_ptr<WinStreak2Data> UserInfo::IncreaseWinStreak(int32_t curLevel) {
    if (!WinStreak2) return nullptr;
    if (WinStreak2->StreakLevel == 0) WinStreak2->StartLevel = curLevel;
    if (WinStreak2->StreakLevel < std::numeric_limits<int32_t>::max()) ++WinStreak2->StreakLevel;
    return WinStreak2;
}

std::shared_ptr<WinStreak2Data> UserInfo::ResetWinStreak() {
    if (WinStreak2) WinStreak2->StreakLevel = 0;
    return WinStreak2;
}

std::shared_ptr<WinStreak2Data> UserInfo::DownWinstreak() {
    if (!WinStreak2) return nullptr;
    const auto& milestones = WinStreak2->LevelRewards;
    for (auto it = milestones.rbegin(); it != milestones.rend(); ++it) {
        if (*it <= WinStreak2->StreakLevel) {
            WinStreak2->StreakLevel = *it;
            return WinStreak2;
        }
    }
    WinStreak2->StreakLevel = 0;
    return WinStreak2;
}
