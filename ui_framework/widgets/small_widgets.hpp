#pragma once
// Small kit widgets that templates put on buttons, toggles and images:
//   - SelectableSound: a click sound through the kit's SoundManager;
//   - SelectableSpriteSwap: a disabled sprite for a button that cannot be used;
//   - SyncImageWhenEnable: copies another image's sprite each time it is enabled;
//   - ToggleFollow: slides a marker to the toggle when it turns on;
//   - ToggleTween: plays tweeners and an icon clip with a toggle;
//   - NodeStateSync: switches other objects on and off with itself.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/legacy_animation.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/selectable.hpp"
#include "engine/ui/widgets/toggle.hpp"
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

namespace Zembra::UI {

class SelectableSound : public eng::Component, public eng::IPointerClickHandler {
public:
    std::shared_ptr<eng::AudioClip> sound;

    /// Plays `sound` at volume 1 through the kit's sound manager, when both exist.
    void OnPointerClick(eng::PointerEventData& eventData) override;
};

class SelectableSpriteSwap : public eng::Component {
public:
    eng::Handle<eng::Image> Target;
    std::shared_ptr<eng::Sprite> NormalSprite;
    std::shared_ptr<eng::Sprite> DisableSprite;
    eng::Handle<eng::Selectable> _selectable;

protected:
    /// Learns each missing sprite from the image in the state it is first seen in.
    void OnEnable() override;
    /// Shows the sprite of the selectable's full interactable test.
    void Update() override;
};

class SyncImageWhenEnable : public eng::Component {
public:
    eng::Handle<eng::Image> target;
    eng::Handle<eng::Image> myImage;

protected:
    void OnEnable() override;
};

class ToggleFollow : public eng::Component {
public:
    eng::Handle<eng::Node> follower;
    float delay = 0;
    eng::Vec2 anchorOffset{};

    /// Moves the follower when the toggle is on (after `delay` seconds of real time, checking
    /// the toggle again then).
    void OnTogleValueChanged(bool isActive);
    /// OnTogleValueChanged with the toggle's state.
    void UpdateFollower();

protected:
    void Awake() override;
    void Start() override;

private:
    void Move();

    eng::Handle<eng::Toggle> mToggle;
    eng::Handle<eng::RectTransform> mRect;
};

class ToggleTween : public eng::Component {
public:
    std::vector<eng::Handle<UITweener>> tweeners;
    eng::Handle<eng::LegacyAnimation> iconAnim;
    std::string animName;

    /// Plays every present tweener forward (on) or backward (off), restarting the clip for each.
    void OnTogleValueChanged(bool isActive);
    /// The clip from its start at speed 1.
    void PlayAnim();
    /// The clip from its end at speed -1.
    void ReverseAnim();

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Handle<eng::Toggle> mToggle;
};

}  // namespace Zembra::UI

namespace Zembra::Utils {

class NodeStateSync : public eng::Component {
public:
    std::vector<eng::Handle<eng::Node>> Targets;
    bool isOpposite = false;

protected:
    void OnEnable() override { SetTargets(!isOpposite); }
    void OnDisable() override { SetTargets(isOpposite); }

private:
    void SetTargets(bool active);
};

}  // namespace Zembra::Utils
