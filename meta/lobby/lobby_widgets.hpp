#pragma once
// The home screen's small widgets around the feature buttons:
//   - UIGadgetSideAnimate: the staggered entrance of the side buttons;
//   - UICloudLoop: a drifting cloud that copies itself once and goes away, so clouds keep coming;
//   - UINoThanksBtn: a decline button that appears 1.4 s late;
//   - NodeToggleActive: a one-of-many switch;
//   - AudioClipSelector: a named list of sound clips.
// Their timings run on scaled time.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/routine.hpp"
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

class UIGadgetSideAnimate : public eng::Component {
public:
    /// Seconds before each button, and after each one that plays.
    float delayBetweenBtn = 0.2f;
    /// One prepared entrance per side button, on the button itself.
    std::vector<eng::Handle<UITweener>> tweens;

    /// Rewinds and pauses every entrance, then plays them in turn: a wait before each button and
    /// another after each button that is active in the scene (a hidden one is skipped).
    void Play();

private:
    eng::Routine PlayInTurn();
};

class UICloudLoop : public eng::Component {
public:
    /// The cloud's drift, a prepared tween on the cloud; its duration is the cloud's life.
    eng::Handle<UITweener> movement;
    /// Where the successor starts, in the parent's space.
    eng::Vec2 respawnPosition{0, 0};
    /// Seconds the cloud lives (the drift's duration, taken when it starts).
    float duration = 0;
    /// Seconds after the start at which the cloud copies itself.
    float spawnInterval = 10;

protected:
    /// Takes the life from the drift, schedules the one successor and the cloud's end.
    void Start() override;

private:
    /// The copy under the same parent at the respawn position, drifting.
    void SpawnSuccessor();
};

class UINoThanksBtn : public eng::Component {
public:
    static constexpr float kShowDelay = 1.4f;

    eng::Handle<eng::Node> thanksBtn;

    /// Shows the button.
    void Show();

protected:
    /// Hides the button and shows it kShowDelay seconds later.
    void Start() override;
};

class NodeToggleActive : public eng::Component {
public:
    /// The nodes of which only the one named like this component's node stays as it is.
    std::vector<eng::Handle<eng::Node>> Toggles;

protected:
    /// Deactivates every listed node whose name differs from this node's.
    void OnEnable() override;
};

/// A settings asset: sound clips looked up by name.
class AudioClipSelector : public eng::Asset {
public:
    std::vector<std::shared_ptr<eng::AudioClip>> audioClips;

    /// The first clip named `name`, or none.
    std::shared_ptr<eng::AudioClip> GetAudioClipByName(std::string_view name) const;
};
