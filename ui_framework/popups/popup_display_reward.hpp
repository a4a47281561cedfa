#pragma once
// PopupDisplayReward: the short popup that counts the gold of a granted reward into the
// resource bar. It is named in the popup manager's popupFx, so it never holds the popup queue.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/object.hpp"
#include "player/model/general_reward.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupDisplayReward : public GamePopupBase {
public:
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
};
