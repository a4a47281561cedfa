#pragma once
// PopupDisplayReward: the short popup that counts the gold of a granted reward into the
// resource bar. It sets the bar's gold counter back by the reward's gold, flies that gold as
// coins to it with two sound loops, waits, redraws the bar from the record and closes (all on
// real time). It is named in the popup manager's popupFx, so it never holds the popup queue; a
// new one replaces an open one at once.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "player/model/general_reward.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupDisplayReward : public GamePopupBase {
public:
    /// Plays of each sound loop.
    static constexpr int kSoundPlays = 6;
    /// Real seconds before the first gold-appear and the first gold-claim play.
    static constexpr float kGoldAppearStart = 0.2f;
    static constexpr float kGoldClaimStart = 1.0f;
    /// Real seconds waited after the coins start, and before the last refresh.
    static constexpr float kAfterSpawnWait = 0.5f;
    static constexpr float kCountWait = 2.0f;

    /// The open reward display, if any.
    static eng::Handle<PopupDisplayReward> Instance;

    /// Its own copy of the reward being shown.
    GeneralReward reward;
    std::shared_ptr<eng::AudioClip> sfxReward;
    std::shared_ptr<eng::AudioClip> goldAppear;
    std::shared_ptr<eng::AudioClip> goldClaim;
    float goldAppearInterval = 0;
    float goldClaimInterval = 0;

    /// Replaces an open reward display with a new one showing a copy of `reward`.
    static void Create(const GeneralReward& reward);
    /// The usual popup close.
    void OnClose() override;

    static void ResetForTests() { Instance = nullptr; }

private:
    eng::Routine Sequence();
    eng::Routine SoundLoop(std::shared_ptr<eng::AudioClip> clip, float first, float every);
};
