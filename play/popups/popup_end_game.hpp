#pragma once
// PopupEndGame: the end-of-level popup, a win or a loss. It applies the level's result to the
// record as it opens (GameClient::EndGame), shows the gold the win pays and leaves the level by
// continue (the gold, or five times it for a rewarded ad, plus story tickets and a level avatar),
// retry or home. Every way out runs behind the level transition and the session's interstitial
// step. Once a way out is taken the popup ignores its buttons, so a double tap never grants or
// opens anything twice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupEndGame : public GamePopupBase {
public:
    /// The open end-of-level popup.
    static eng::Handle<PopupEndGame> Instance;
    /// Never set by the game.
    static std::string BattlePassKey;
    /// Shows the story panel and the short-story popup (meta features): the story panel installs
    /// it; without it a story ends on the home screen alone.
    static std::function<void()> showStoryPanels;

    eng::Handle<eng::Node> winGroup;
    eng::Handle<eng::Node> loseGroup;
    eng::Handle<eng::Node> noGoldGroup;
    eng::Handle<eng::Node> hasGoldGroup;
    std::shared_ptr<eng::AudioClip> winSound;
    /// The gold, and five times the gold.
    eng::Handle<eng::Text> rewardGoldClaim;
    eng::Handle<eng::Text> rewardGoldClaimX3;
    std::vector<eng::Handle<eng::Node>> phaoBongs;
    int32_t goldReward = 0;
    /// The campaign level index when the level was won.
    int32_t levelIndex = 0;
    /// Run after the closing transition (and the interstitial step).
    eng::Transient<std::function<void()>> OnCloseAction;

    /// Opens the popup for a win or a loss; nothing while one is open.
    static void Create(bool isWin);

    void OnContinueNormal();
    /// The rewarded continue at five times the gold (placement "ContinueX5Reward").
    void OnContinueX3Reward();
    void OnRetry();
    void OnHome();
    /// Opens the level transition; 1 s later hands `OnCloseAction` to the session's
    /// interstitial step and closes the popup. Only the first call does anything.
    void OnClose() override;

    /// Registers the template "UI/Popups/PopupEndGame".
    static void RegisterTemplate();
    static void ResetForTests();

private:
    void SetData(bool win);
    /// True once a way out was taken (or the close began).
    bool Leaving() const { return *leaving_ || IsClosing(); }
    /// The continue action for the gold now shown.
    std::function<void()> ContinueAction() const;
    /// Logs the earned gold of a continue of kind `itemType`.
    void LogContinue(const std::string& itemType) const;
    /// Closes the popup 1 s from now without a transition of its own.
    void CloseLater();

    eng::Transient<bool> leaving_;
    eng::Transient<int32_t> mode_;
};
