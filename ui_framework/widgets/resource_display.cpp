/*
 * Draws one number from the session's record and gives its icon a shake on each redraw.
 * SyncNetworkData and the one-argument UpdateValue compare against CurVal first, while the
 * two-argument UpdateValue draws unconditionally. That call also starts the timer that Update runs
 * down to restore the icon's scale.
 */
#include "ui_framework/widgets/resource_display.hpp"

#include "engine/scene/time.hpp"
#include "engine/tween/node_tweens.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"

namespace {

constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 0.1f;
// Longer than the 0.3 s shake, so the scale is restored after the shake has ended and does not
// fight it.
constexpr float kResetScaleAfter = 0.4f;

/// The live record when it has its account part, else null.
UserInfo* RecordWithAccount() {
    GameClient* client = GameClient::Instance.Get();
    if (!client || !client->UInfo || !client->UInfo->Gamer) return nullptr;
    return client->UInfo.get();
}

}  // namespace

// A missing entry reads as 0, the same as an empty one, and the first entry with the name wins.
int64_t ResourceDisplay::RecordValue() const {
    UserInfo* record = RecordWithAccount();
    if (!record) return 0;
    if (isGTTG) {
        if (!record->ListGTTGs) return 0;
        for (const GTTG& value : *record->ListGTTGs)
            if (value.Name == ResourceName) return value.Val;
        return 0;
    }
    if (!record->ListMaterials) return 0;
    for (const MaterialData& material : *record->ListMaterials)
        if (material.Name == ResourceName) return material.Num;
    return 0;
}

void ResourceDisplay::SyncNetworkData() {
    if (isDelaying || !RecordWithAccount()) return;
    const int64_t value = RecordValue();
    if (value != CurVal) UpdateValue(value, true);
}

void ResourceDisplay::UpdateValue(int64_t val) {
    if (val != CurVal) UpdateValue(val, true);
}

// With `isUpdateCurVal` false the label changes but CurVal keeps the old number, which later
// comparisons still use. The infinite group needs strictly more than the limit: 1000000000 itself
// does not show it.
void ResourceDisplay::UpdateValue(int64_t val, bool isUpdateCurVal) {
    if (eng::Image* image = icon.Get())
        eng::Tweens::ShakeScale(image->GetNode(), kShakeSeconds, {kShakeStrength, kShakeStrength, 0}, 1, 0, true);
    if (eng::Text* label = lbCount.Get()) label->SetText(ConfigManager::GetResourceCountString(val, canInfinite, getShorten));
    if (eng::Node* group = infiniteGrp.Get()) group->SetActive(canInfinite && val > kInfiniteAbove);
    if (isUpdateCurVal) CurVal = val;
    resetScaleIcon = kResetScaleAfter;
}

// The scale is set once, in the frame where the timer crosses zero; after that the early return
// leaves the icon alone until the next redraw.
void ResourceDisplay::Update() {
    if (resetScaleIcon <= 0) return;
    resetScaleIcon -= eng::Time::UnscaledDeltaTimeF();
    if (resetScaleIcon > 0) return;
    if (eng::Image* image = icon.Get()) image->GetNode()->SetLocalScale({1, 1, 1});
}
