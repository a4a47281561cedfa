#pragma once
// HomePanel: the home screen's main page. It shows the next campaign level (its number on every
// level label, the play button of its level mode, or the coming-soon marker past the last
// level), the building of the level's theme, the feature buttons gated by level, the extra-life
// event's progress and the treasure-climb gadget with its countdown; its buttons open the
// feature popups. Init refreshes all of it and runs each time the home page is shown.

#include <cstdint>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "meta/lobby/ui_feature_button.hpp"

class UIBattlePassSlider;
class UIGadgetSideAnimate;

namespace eng {
class Text;
class Slider;
}  // namespace eng

class HomePanel : public eng::Component {
public:
    /// The panel that woke last.
    static eng::Handle<HomePanel> Instance;

    eng::Handle<eng::Node> comingSoon;
    /// One play button per level mode, indexed by mode.
    std::vector<eng::Handle<eng::Node>> playBtn;
    std::vector<eng::Handle<eng::Text>> levelCurs;
    /// The side columns of feature buttons, whose entrance plays on every Init.
    eng::Handle<UIGadgetSideAnimate> gadgetLeft;
    eng::Handle<UIGadgetSideAnimate> gadgetRight;
    eng::Handle<eng::Slider> extraLifeProgress;
    eng::Handle<eng::Text> extraLifeProgressValue;
    eng::Handle<eng::Node> extraLifeActiveEff;
    eng::Handle<eng::Node> themeRoot;
    std::vector<eng::Handle<eng::Node>> streakTag;
    eng::Handle<eng::Text> streakLevelLb;
    /// The treasure climb's countdown.
    eng::Handle<eng::Text> timeJackpotStreakLb;
    /// The treasure climb's "start" label.
    eng::Handle<eng::Text> startJackpotStreakLb;
    eng::Handle<eng::Text> jackpotStreakCurrentLb;
    eng::Handle<eng::Node> jackpotStreakCurrent;
    /// The battle-pass gadget, which refreshes itself.
    eng::Handle<UIBattlePassSlider> battlePassSlider;
    /// Every feature button below the panel, inactive ones included; gathered once.
    std::vector<eng::Handle<UIFeatureButton>> allFeatures;
    bool getData = false;
    bool getAllFeatures = false;
    bool isCheckClaimBattlePassPointOnlyOnce = false;
    eng::DateTime endTimeJackpotStreak;
    /// Game time (seconds) of the countdown's last refresh.
    float lastCheck = 0;
    /// Seconds between countdown refreshes.
    float interval = 1;

    void Init();
    /// Level labels, coming-soon marker and the play button of the level's mode.
    void SetData();
    /// Replaces the building under `themeRoot` with "BuildingHome/" + the level's theme.
    void LoadLevelTheme();
    void CheckAllFeatures();
    void CheckShowPopupCanClaim();
    void CheckExtraLifeProgress();
    void CheckJackpotStreakCur();
    void CheckJackpotStreakGadgetState();
    /// The treasure climb's countdown, refreshed once per `interval` while it is shown.
    void PlayTimeJackpotStreak();
    /// Called by the battle-pass popup after it showed its data; nothing to do here.
    void CheckClaimBattlePassPoint() {}

    // Buttons.
    void OnPlay();
    void OnBattlePass();
    void OnWinStreak();
    void OnDailyGift();
    void OnExtraLifeEvent();
    void OnTreasureClimb();
    void OnNoAds();
    void ShowPopupMaster();
#if ZG_DEVELOPER_TOOLS
    /// The cheat panel (developer builds only).
    void OnCheat();
#endif

    /// The level index (0-based next campaign level) of the live record; 0 without one.
    static int32_t LevelIndex();

    static void ResetForTests() { Instance = nullptr; }

protected:
    void Awake() override { Instance = this; }
    void Update() override { PlayTimeJackpotStreak(); }

private:
    /// True when the climb should offer a new start: joined over a day ago, above the top floor,
    /// or without players.
    static bool ClimbNeedsJoin();
    /// True when the meta cache holds a shown climb and the live climb has no players.
    static bool ClimbCachedWithoutPlayers();
};
