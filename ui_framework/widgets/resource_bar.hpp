#pragma once
// ResourceBar: the bar at the top of the home and play screens: gold, energy with its
// regeneration countdown, story tickets, the profile and settings buttons and a row of feature
// buttons. It is the only place that credits regenerated energy: while it is enabled it checks
// the energy every 0.5 s of real time, lets UserInfoUtils credit what has regenerated, and shows
// the time to the next point ("mm:ss", no hours), the localised "full" text in capitals, or,
// while unlimited energy runs, the time left of it.
//
// Without a usable "TheLuc" regeneration configuration (missing, or a rate outside 1..3600 per
// hour) energy does not regenerate: the bar shows the full text and credits nothing. Crediting
// and checking again is bounded to kMaxCreditRuns passes per refresh.
//
// The plus and profile buttons open popups of the modules above this one through hooks that
// those modules install; until then a press only logs.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/popups/network_data_sync.hpp"
#include "ui_framework/widgets/resource_display.hpp"

class UIFeatureButton;

class ResourceBar : public NetworkDataSync {
public:
    /// Which groups of the bar are shown; bit flags.
    enum ResourceType : int32_t { GOLD = 1, THELUC = 2, STORYTICKET = 4, USER = 8, SETTING = 16, ALL = -1 };

    /// Energy below this opens the top-up; at or above it the plus button shows the full toast.
    static constexpr int32_t kPlusButtonThreshold = 5;
    /// Seconds of real time between energy refreshes.
    static constexpr float kRefreshInterval = 0.5f;
    /// Most credit-and-check passes of one energy refresh.
    static constexpr int kMaxCreditRuns = 8;

    /// The bar that was enabled last.
    static eng::Handle<ResourceBar> instance;

    /// Opens the energy top-up popup (installed by the level play module).
    static std::function<void()> openMoreEnergy;
    /// Opens the settings popup (installed by the settings feature).
    static std::function<void()> openSetting;
    /// Opens the profile popup (installed by the profile feature).
    static std::function<void()> openProfile;
    /// Redraws the profile widget `item` from the record (installed by the profile feature).
    static std::function<void(eng::Node* item)> displayUserProfile;

    eng::Handle<ResourceDisplay> goldDisplay;
    eng::Handle<ResourceDisplay> theLucDisplay;
    eng::Handle<ResourceDisplay> storyTicketDisplay;
    /// The profile widget (optional).
    eng::Handle<eng::Node> userDisplayItem;
    /// Shown while unlimited energy runs (optional), with its time label.
    eng::Handle<eng::Node> theLucUnlimited;
    eng::Handle<eng::Text> lbTheLucUnlimitTime;
    /// Under the energy counter: the countdown or the full text.
    eng::Handle<eng::Text> lbTheLucRemainTime;
    eng::Handle<eng::Node> grpGoldTicket;
    eng::Handle<eng::Node> grpTheLuc;
    eng::Handle<eng::Node> grpUser;
    eng::Handle<eng::Node> grpSettingBtn;
    eng::Handle<eng::Node> grpStoryTicket;
    std::vector<eng::Handle<UIFeatureButton>> featureButtons;

    /// The mask last applied.
    ResourceType showingMask = ALL;
    /// Seconds of real time until the next energy refresh.
    float interval = kRefreshInterval;

    /// Shows each group exactly when its bit is in `mask`.
    void ShowMask(ResourceType mask);
    /// Energy, gold and tickets, the profile and the feature buttons, once the session has a
    /// record with its account part.
    void SyncNetworkData() override;
    /// Credits regenerated energy and redraws the energy counter, its label and the unlimited group.
    void UpdateTheLuc();
    /// Postpones the next energy refresh by `t` seconds.
    void StopUpdateTheLuc(float t) { interval += t; }

    /// The energy plus button: the full toast at kPlusButtonThreshold or more, else the top-up.
    void OnBtnAddTheLuc();
    /// The gold plus button: the shop on its gold packs.
    void OnBtnAddGold();
    void OnBtnSetting();
    void OnUserClick();

    static void ResetForTests();

protected:
    void OnEnable() override;
    /// The energy tick.
    void Update() override;

private:
    /// One pass of UpdateTheLuc; true when it credited energy and the check must run again.
    bool UpdateTheLucOnce();
    /// Shows or hides the unlimited group against the energy counter; writes its time label.
    void ShowUnlimited(const eng::DateTime& now);
    void ShowFullLabel();
};

/// `a` and `b` together.
constexpr ResourceBar::ResourceType operator|(ResourceBar::ResourceType a, ResourceBar::ResourceType b) {
    return static_cast<ResourceBar::ResourceType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
