#pragma once
// GamePopupBase: the base of every popup of the game.
//
// A popup appears when it is enabled (the animator gets the trigger "Open", the appear clip
// plays) and is closed through OnClose: the animator gets "Close", the alpha tweener plays
// backwards, and Hide takes the popup off the manager's open list and destroys it, at once or
// after `timeDelayDestroy` seconds of real time (a routine on the popup manager, so it also runs
// while the game is paused). Until Hide runs the popup stays listed and holds the popup queue.
//
// The first OnClose marks the popup as closing; later OnClose calls do nothing, and derived
// popups ignore their buttons while IsClosing() holds, so a double tap never runs an action
// twice. Overrides of OnClose start with `if (IsClosing()) return;` and end with the base close.
// A popup that is shown again while closing (the toast) calls CancelClose first.

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "ui_framework/effects/tweeners/tween_alpha.hpp"
#include "ui_framework/popups/network_data_sync.hpp"

class GamePopupBase : public NetworkDataSync {
public:
    /// The hash of the animator trigger "Open".
    static const int openTrigger;
    /// The hash of the animator trigger "Close".
    static const int closeTrigger;

    /// Seconds of real time between a close and the hide; 0 hides at once.
    float timeDelayDestroy = 0;
    /// Receives "Open" when the popup appears and "Close" when it closes (optional).
    eng::Handle<eng::Animator> appearAnimator;
    /// The appear fade, played backwards on close (optional).
    eng::Handle<TweenAlpha> appearTweenAlpha;
    /// Played once at volume 1 when the popup appears (optional).
    std::shared_ptr<eng::AudioClip> appearAudioClip;

    /// Runs when a queued popup is shown; empty in the base.
    virtual void InitOnQueue() {}
    /// Closes the popup: close trigger, reversed fade, then Hide now or after the hide delay.
    /// Only the first call does anything.
    virtual void OnClose();
    /// Takes the popup off the open list and destroys its object at the end of the frame.
    virtual void Hide();

    /// True from the first OnClose on (until CancelClose).
    bool IsClosing() const noexcept { return closing_; }
    /// True while `popup` is open: alive, its destruction not requested and not closing (a reused
    /// popup takes a fresh instance otherwise).
    template <class T>
    static bool IsOpen(const eng::Handle<T>& popup) {
        return popup.Live() && !popup->IsClosing();
    }

protected:
    GamePopupBase() = default;
    /// Copies the template settings; the copy is not closing.
    GamePopupBase(const GamePopupBase& other) = default;

    /// Registers as an observer, fires "Open" and plays the appear clip.
    void OnEnable() override;
    /// Unregisters as an observer.
    void OnDisable() override;

    /// Makes a closing popup open again: drops its pending hide and clears the closing mark.
    void CancelClose();

private:
    eng::Transient<bool> closing_;
    eng::Transient<eng::RoutineHandle> pendingHide_;
};
