#pragma once
// PopupOutOfLives: offered when the last heart of a level breaks. The player plays on for gold or
// for a rewarded ad (the hearts row starts again with 2 hearts plus the extra lives held) or gives
// the level up in two presses: the first lists the losses, the second applies them. Once it
// closes, its buttons and a late ad result do nothing.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/popups/popup_parts.hpp"
#include "play/popups/quit_level_group.hpp"

class PopupOutOfLives : public PopupBundleBase {
public:
    static constexpr float kSoundDelay = 1;

    static eng::Handle<PopupOutOfLives> Instance;

    std::shared_ptr<eng::AudioClip> sound;
    eng::Handle<eng::Text> priceGoldPlayOn;
    /// The play-on part.
    eng::Handle<eng::Node> outOfLife;
    /// The give-up part.
    eng::Handle<QuitLevelGroup> quitLevel;
    /// At least 3: the third shows only while the player holds an extra life.
    std::vector<eng::Handle<eng::Node>> lifeIcons;
    /// Presses of the give-up button.
    int exitTurn = 0;

    /// Opens and fills the popup unless one is open.
    static void Create();
    /// Gold: pays the play-on price and plays on; nothing when the price is 0 or the gold is short.
    void OnPlayOnNormal();
    /// Rewarded ad ("PlayOnAd"): plays on once it was watched.
    void OnPlayOnAds();
    /// Give up: the first press lists the losses, the second applies them.
    void OnLetMeFail();
    /// Refreshes the price colour and the bundle.
    void SyncNetworkData() override;

    /// Registers the template "UI/Popups/PopupOutOfLives".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }

private:
    void SetData();
    void PlayOn();
};
