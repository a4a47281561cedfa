#pragma once
// TutorialManager: the eight one-time tutorials that open the game and its features level by
// level. It decides when each is due and records each finished one's id in the player record
// (the section "TutorialData"), so none shows twice. Showing records nothing: a tutorial left
// unfinished is due again the next time its level condition holds.
//
//   id  shown by                       due at level number          recorded by
//   1   Tutorial1 (level load)         1                            Complete_Tutorial1
//   2   Tutorial2 (level load)         4                            Complete_Tutorial2
//   3   Tutorial_Hint (level load)     FLR(Hint), gift after 0.8 s  Complete_Hint (the claim)
//   4   Tutorial_Eraser (level load)   FLR(Eraser), same            Complete_Eraser (the claim)
//   5   Tutorial_DailyGift (home)      FLR(DailyGift)               Complete_DailyGift
//   6   Tutorial_ExtraLife (home)      FLR(ExtraLife)               Complete_ExtraLife
//   7   Tutorial_UnlockStory (home)    FLR(Stories)                 Complete_UnlockStory
//   8   Tutorial_UnlockJackpotStreak   FLR(TreasureClimb)           Complete_UnlockJackPotStreak
//
// The level number is the next campaign level's index + 1 and FLR(x) the entry x of
// OtherConfig.FeatureLevelRequires (a feature without an entry has no tutorial). Ids 5 to 8
// are recorded when their feature popup closes, and only while the level number still equals
// the entry. The feature popups sit in the meta features, which install the `show...` hooks;
// until then those tutorials show nothing and say NOT_YET_BUILT once.

#include <functional>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "play/play_enums.hpp"
#include "play/tutorial/tutorial_base.hpp"

class TutorialManager : public eng::Component {
public:
    static eng::Handle<TutorialManager> Instance;

    /// The overlays: index 0 that of tutorial 1, index 1 that of tutorial 2.
    std::vector<eng::Handle<TutorialBase>> Tutorials;

    /// Queues the daily gift popup.
    static std::function<void()> showDailyGift;
    /// Opens the extra-life event popup unless it is open.
    static std::function<void()> showExtraLife;
    /// Queues the first-story-unlock popup.
    static std::function<void()> showUnlockStory;
    /// Queues the treasure-climb join popup.
    static std::function<void()> showJoinTreasureClimb;

    // In-level tutorials, tried in this order when a campaign level loads.
    void Tutorial1();
    void Tutorial2();
    void Tutorial_Hint();
    void Tutorial_Eraser();
    // First-unlock tutorials of the home panel.
    void Tutorial_UnlockStory();
    void Tutorial_ExtraLife();
    void Tutorial_DailyGift();
    void Tutorial_UnlockJackpotStreak();

    /// A correct placement: records tutorial 1 while the level index is 0 and hides its overlay.
    void Complete_Tutorial1();
    /// A tapped clue link: records tutorial 2 while the level index is 3 and hides its overlay.
    void Complete_Tutorial2();
    /// The hint gift was claimed.
    void Complete_Hint();
    /// The eraser gift was claimed.
    void Complete_Eraser();
    void Complete_DailyGift();
    void Complete_ExtraLife();
    void Complete_UnlockStory();
    void Complete_UnlockJackPotStreak();

    /// Hides every overlay.
    void HideAllTut();

    /// Registers the template "UI/Tutorial/TutorialManager": the manager with its two overlays.
    static void RegisterTemplate();
    static void ResetForTests();

protected:
    void Awake() override { Instance = this; }

private:
    /// Shows the overlay `index` and logs the start of tutorial `id` when the level index is
    /// `levelIndex` and the tutorial is not done.
    void BeginOverlay(int id, int levelIndex, size_t index, const char* name);
    /// Records tutorial `id` when the level index is `levelIndex`, then hides overlay `index`.
    void CompleteOverlay(int id, int levelIndex, size_t index, const char* name);
    /// Opens the gift of `kind` 0.8 s from now when its unlock level is reached and `id` is not done.
    void BeginGift(int id, PowerUp kind);
    /// Shows a feature popup through `show` when the level number equals the feature's entry;
    /// without `show` marks once that the popup `missing` is not built.
    void BeginFeature(int id, const char* feature, const std::function<void()>& show, const char* missing);
    /// Records a feature tutorial while the level number still equals the feature's entry.
    void CompleteFeature(int id, const char* feature);
};
