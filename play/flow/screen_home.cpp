/*
 * Runs the home screen's pages, its activation work and its daily no-ads offer. The toggle
 * handlers change `curPanel`, show the matching page and then call that page's Init; a call for
 * the page already current does nothing. OnActive repeats the shared upkeep on each activation and
 * reads `curPanel` to decide whether the home panel needs a refresh. Player data comes from the
 * live GameClient, which may be absent.
 */
#include "play/flow/screen_home.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "meta/daily_gift/daily_gift.hpp"
#include "meta/shop/shop_panel.hpp"
#include "meta/story/story_panel.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/session_hooks.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

eng::Handle<ScreenHome> ScreenHome::Instance;

namespace {

constexpr float kInterstitialPreloadDelay = 0.5f;
constexpr const char* kShowAdBundle = "ShowAdBundle";
constexpr const char* kShowAdToday = "ShowAdToday";

// Looks the record up afresh on each call and gives null when there is no live session, so callers
// needn't hold a pointer across a delay.
UserInfo* Record() {
    GameClient* session = GameClient::Instance.GetLive();
    return session ? session->UInfo.get() : nullptr;
}

template <class T>
void ShowComponentNode(const eng::Handle<T>& component, bool on) {
    if (T* c = component.Get()) c->GetNode()->SetActive(on);
}

}  // namespace

void ScreenHome::Awake() {
    // The first live screen keeps the slot. A later one leaves Instance untouched and removes its
    // own node.
    if (Instance.Live() && Instance.Get() != this) {
        eng::Destroy(GetNode());
        return;
    }
    Instance = this;
}

void ScreenHome::Start() {
    eng::Log::Info("Home screen shown at level " + std::to_string(HomePanel::LevelIndex() + 1));
    GameTimer::OnStart();
    ShowPanel(Panel::Home);
    if (HomePanel* panel = homePanel.GetLive()) panel->Init();
    // From here on OnActive refreshes the home panel, and OnHome(true) is ignored until another
    // page has been opened.
    curPanel = Panel::Home;
}

void ScreenHome::OnActive() {
    ScreenBase::OnActive();
    if (curPanel == Panel::Home)
        if (HomePanel* panel = homePanel.GetLive()) panel->Init();
    if (GameSoundManager* sound = GameSoundManager::instance.GetLive()) sound->StartMainMusic();
    CheckAllFeatures();
    if (TutorialManager* tutorials = TutorialManager::Instance.GetLive()) tutorials->HideAllTut();
    if (!UserInfoUtils::IsNoAdsToDay(Record())) PreloadInterstitial();
    CheckShowNoAdsOffer();
    eng::Resources::UnloadUnusedAssets();
}

void ScreenHome::PreloadInterstitial() {
    Zembra::ZembraUtils::DoAction(
        this,
        [] {
            // Both conditions are tested when the delay ends, since ad-free time or a ready ad may
            // have arrived after the request was made.
            if (!UserInfoUtils::IsNoAdsToDay(Record()) && !GameAds::IsInterAdReady()) GameAds::LoadInterAd();
        },
        kInterstitialPreloadDelay, true);
}

void ScreenHome::CheckShowNoAdsOffer() {
    GameClient* session = GameClient::Instance.GetLive();
    UserInfo* record = session ? session->UInfo.get() : nullptr;
    if (!record || UserInfoUtils::IsNoAdsToDay(record)) return;
    // LevelIndex counts from 0. With a configured level of 5, index 4 (shown as level 5) returns
    // here and index 5 goes on.
    if (HomePanel::LevelIndex() < ConfigManager::GetLevelShowInterAds()) return;
    if (UserInfoUtils::GetGamerCounter(record, kShowAdBundle, 0) < ConfigManager::GetTotalCountShowAdFTE()) return;
    if (UserInfoUtils::GetDailyCounter(record, kShowAdToday, 0) != 0) return;
    // `session` can't be null here, because a non-null `record` came from it.
    if (session->CheckShowNoAdBunle() || SessionHooks::IsNoAdsPopupOpen()) return;
    // An offer counts only when its popup opens.
    if (!PopupNoAds::Create(nullptr)) return;
    // Raising the counter makes the zero test above fail for the rest of the day; saving at once
    // keeps that count with the player's record.
    UserInfoUtils::IncDailyCounter(record, kShowAdToday, 1, 0);
    session->SaveUserInfo();
}

void ScreenHome::CheckAllFeatures() {
    for (const auto& feature : gadgetBottomFeatures)
        if (UIFeatureButton* button = feature.GetLive()) button->CheckUnlock();
}

void ScreenHome::ShowPanel(Panel panel) {
    ShowComponentNode(shopPanel, panel == Panel::Shop);
    ShowComponentNode(homePanel, panel == Panel::Home);
    ShowComponentNode(storyPanel, panel == Panel::Story);
}

void ScreenHome::OnHome(bool on) {
    if (curPanel == Panel::Home || !on) return;
    curPanel = Panel::Home;
    ShowPanel(Panel::Home);
    if (HomePanel* panel = homePanel.GetLive()) panel->Init();
}

void ScreenHome::OnStory(bool on) {
    // A toggle group also reports the toggle that goes off; such a call has `on` false and must
    // not change the page.
    if (curPanel == Panel::Story || !on) return;
    StoryShortcut();
}

void ScreenHome::StoryShortcut() {
    // Has no test for the current page, so calling it while the stories are shown runs the panel's
    // Init again.
    curPanel = Panel::Story;
    ShowPanel(Panel::Story);
    if (StoryPanel* panel = storyPanel.GetLive()) panel->Init();
}

void ScreenHome::OnShop(bool on) {
    if (curPanel == Panel::Shop) return;
    if (on) {
        curPanel = Panel::Shop;
        ShowPanel(Panel::Shop);
        if (ShopPanel* panel = shopPanel.GetLive()) panel->Init();
    }
    GameClient* session = GameClient::Instance.GetLive();
    PlayAnalytics::ShopOpen(session ? UserInfoUtils::GetCurrentPassedLevel(session->UInfo.get()) : 0);
}
