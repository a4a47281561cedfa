/*
 * Keeps the bar in step with the live session and turns button presses into popup hooks. Two paths
 * lead to the energy refresh: SyncNetworkData, which also runs on enabling, and the tick in
 * Update. Both wait until the session's record has its account part and then call UpdateTheLuc,
 * which repeats UpdateTheLucOnce while energy is being credited. Gold and tickets are left to
 * SyncNetworkData; the tick does not touch them.
 */
#include "ui_framework/widgets/resource_bar.hpp"

#include <string>

#include "engine/core/call_logged.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/scene/time.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

eng::Handle<ResourceBar> ResourceBar::instance;
std::function<void()> ResourceBar::openMoreEnergy;
std::function<void()> ResourceBar::openSetting;
std::function<void()> ResourceBar::openProfile;
std::function<void(eng::Node*)> ResourceBar::displayUserProfile;

namespace {

constexpr const char* kEnergy = "TheLuc";
constexpr const char* kUnlimitedEnergy = "TheLucUnlimit";

/// The live session when its record has its account part, else null.
GameClient* SessionWithAccount() {
    GameClient* client = GameClient::Instance.Get();
    if (!client || !client->UInfo || !client->UInfo->Gamer) return nullptr;
    return client;
}

// The result points into the record's own list, so it must not be kept across changes to that
// list. The first entry with the name wins; a missing record, list or entry gives null.
GTTG* FindEnergy(UserInfo* record) {
    if (!record || !record->ListGTTGs) return nullptr;
    for (GTTG& value : *record->ListGTTGs)
        if (value.Name == kEnergy) return &value;
    return nullptr;
}

void SetShown(const eng::Handle<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.Get()) n->SetActive(shown);
}

/// Runs `hook`, or logs that the popup it opens is not installed.
void RunHook(const std::function<void()>& hook, const char* what) {
    if (!hook) {
        eng::Log::Warning(std::string("ResourceBar: no ") + what + " is installed");
        return;
    }
    eng::CallLogged(std::string("ResourceBar: ") + what, hook);
}

/// Runs `hook`, or marks once that the feature it opens, `missing`, is not built.
void RunFeatureHook(const std::function<void()>& hook, const char* what, const char* missing) {
    if (!hook) return void(NOT_YET_BUILT(missing));
    eng::CallLogged(std::string("ResourceBar: ") + what, hook);
}

}  // namespace

void ResourceBar::ResetForTests() {
    instance = nullptr;
    openMoreEnergy = nullptr;
    openSetting = nullptr;
    openProfile = nullptr;
    displayUserProfile = nullptr;
}

// The mask is applied again from showingMask, so a bar that was disabled comes back with the same
// groups. A bar enabled later takes over `instance`.
void ResourceBar::OnEnable() {
    NetworkDataSync::OnEnable();
    instance = this;
    SyncNetworkData();
    ShowMask(showingMask);
}

// GOLD | SETTING is 1 | 16 = 17, which shows those two groups and hides the other three. ALL is
// -1, with every bit set, so all five show.
void ResourceBar::ShowMask(ResourceType mask) {
    SetShown(grpTheLuc, (mask & THELUC) != 0);
    SetShown(grpGoldTicket, (mask & GOLD) != 0);
    SetShown(grpSettingBtn, (mask & SETTING) != 0);
    SetShown(grpUser, (mask & USER) != 0);
    SetShown(grpStoryTicket, (mask & STORYTICKET) != 0);
    showingMask = mask;
}

// Energy goes through UpdateTheLuc instead of its display's own SyncNetworkData, because energy
// that is due must be credited before the counter is right.
void ResourceBar::SyncNetworkData() {
    if (!SessionWithAccount()) return;
    UpdateTheLuc();
    if (ResourceDisplay* gold = goldDisplay.Get()) gold->SyncNetworkData();
    if (ResourceDisplay* tickets = storyTicketDisplay.Get()) tickets->SyncNetworkData();
    if (eng::Node* item = userDisplayItem.Get(); item && !displayUserProfile)
        NOT_YET_BUILT("UserDisplayItem (ResourceBar::displayUserProfile)");
    else if (item)
        eng::CallLogged("ResourceBar: the profile widget's redraw", [&] { displayUserProfile(item); });
    for (const auto& button : featureButtons)
        if (UIFeatureButton* b = button.Get()) b->CheckUnlock();
}

// The wait counts down only while there is a usable session, and on unscaled time, so a paused or
// slowed game does not hold energy back. StopUpdateTheLuc(2) with 0.3 s left makes the next
// refresh wait about 2.3 s.
void ResourceBar::Update() {
    if (!SessionWithAccount()) return;
    if (interval <= 0) {
        UpdateTheLuc();
        interval = kRefreshInterval;
        return;
    }
    interval -= eng::Time::UnscaledDeltaTimeF();
}

// One credit can leave more due, so passes repeat until one returns false. The limit keeps a
// record that still reads as due after each credit from looping forever within a frame; what
// remains waits for the next refresh.
void ResourceBar::UpdateTheLuc() {
    for (int run = 0; run < kMaxCreditRuns; ++run)
        if (!UpdateTheLucOnce()) return;
    eng::Log::Warning("ResourceBar: energy still due after " + std::to_string(kMaxCreditRuns) + " credits");
}

bool ResourceBar::UpdateTheLucOnce() {
    GameClient* client = SessionWithAccount();
    if (!client) return false;
    UserInfo* record = client->UInfo.get();
    // Read once per pass, so the unlimited label, the due check, the credit and the countdown all
    // agree on the same moment.
    const eng::DateTime now = client->ServerTime();
    ShowUnlimited(now);

    GTTG* energy = FindEnergy(record);
    if (!energy) {
        SetShown(theLucUnlimited, false);
        return false;
    }
    ResourceDisplay* display = theLucDisplay.Get();
    // A crediting pass returns without redrawing, so the new value reaches the counter here, on
    // the pass after it. The display's isDelaying is not consulted on this path.
    if (display && energy->Val != display->CurVal) display->UpdateValue(energy->Val, true);
    // Energy above the maximum counts as full too, so it gets neither a credit nor a countdown.
    if (energy->Val >= energy->MaxVal) {
        ShowFullLabel();
        return false;
    }
    const auto config = ConfigManager::GetGiaTriThoiGianConfig(kEnergy);
    if (!config || GTTG::CycleInSeconds(config->RegenPerHour) <= 0) {
        // Nothing regenerates without a usable rate: no countdown to show.
        ShowFullLabel();
        return false;
    }
    // The division is done in float so that rates that do not divide 3600 keep their fraction. At
    // 12 per hour the cycle is 300 s: with LastUpdate at 10:00:00 the next point is due at
    // 10:05:00, and at 10:03:20 the label reads "01:40".
    const float cycle = 3600.0f / static_cast<float>(config->RegenPerHour);
    const eng::DateTime next = energy->LastUpdate.AddSeconds(cycle);
    // The comparison is strict: when both times are equal the label shows "00:00" and the credit
    // falls to a later refresh. After a credit the pass ends, since the values read above may be
    // out of date.
    if (next < now) {
        UserInfoUtils::UpdateGTTG(record, energy, now);
        return true;
    }
    const eng::TimeSpan left = next - now;
    if (eng::Text* label = lbTheLucRemainTime.Get()) label->SetText(eng::Format("{0:00}:{1:00}", left.Minutes(), left.Seconds()));
    return false;
}

// Call this only after SessionWithAccount has succeeded, because the session and its record are
// dereferenced here without a check. The unlimited group and the counter share one place, so
// exactly one is switched on. Num is a number of seconds: 90 gives an end time 90 s after `now`.
// Without the group the counter stays as it is.
void ResourceBar::ShowUnlimited(const eng::DateTime& now) {
    if (!theLucUnlimited) return;
    const MaterialData* unlimited =
        UserInfoUtils::GetCurrentMaterial(GameClient::Instance->UInfo.get(), kUnlimitedEnergy);
    const bool running = unlimited && unlimited->Num > 0;
    SetShown(theLucUnlimited, running);
    if (ResourceDisplay* display = theLucDisplay.Get()) display->GetNode()->SetActive(!running);
    if (!running) return;
    if (eng::Text* label = lbTheLucUnlimitTime.Get())
        label->SetText(ConfigManager::GetTimeRemainStringNoDate(now, now.AddSeconds(static_cast<double>(unlimited->Num))));
}

void ResourceBar::ShowFullLabel() {
    if (eng::Text* label = lbTheLucRemainTime.Get()) label->SetText(eng::ToUpperInvariant(Localization::Get("fullLb")));
}

// The limit is kPlusButtonThreshold, not the record's MaxVal: at 4 the top-up opens, at 5 the
// message appears. A missing entry or a negative value makes the press do nothing.
void ResourceBar::OnBtnAddTheLuc() {
    GameClient* client = SessionWithAccount();
    const GTTG* energy = client ? FindEnergy(client->UInfo.get()) : nullptr;
    if (!energy || energy->Val < 0) return;
    if (energy->Val >= kPlusButtonThreshold) {
        Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::TEXT, Localization::Get("FullTheLucLb"));
        return;
    }
    RunHook(openMoreEnergy, "energy top-up");
}

void ResourceBar::OnBtnAddGold() { RunHook(UserInfoUtils::openGoldShop, "gold shop"); }

void ResourceBar::OnBtnSetting() {
    RunFeatureHook(openSetting, "settings popup", "PopupSetting (ResourceBar::openSetting)");
}

void ResourceBar::OnUserClick() {
    RunFeatureHook(openProfile, "profile popup", "PopupProfile (ResourceBar::openProfile)");
}
