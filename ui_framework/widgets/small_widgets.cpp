/*
 * Lets buttons, toggles and images react to state changes without screen code. Each component
 * finds its neighbours on its own node and works through handles, so a missing or destroyed part
 * turns the step into a no-op. The toggle widgets look up their toggle in Awake and subscribe in
 * Start. From then on each value change runs OnTogleValueChanged, which starts a position tween,
 * or the tweeners and the icon clip. The other components act on a click, on enabling or
 * disabling, or once per frame.
 */
#include "ui_framework/widgets/small_widgets.hpp"

#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/tween_position.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace Zembra::UI {

namespace {
/// Calls `owner`'s OnTogleValueChanged on every change of `toggle`, while the owner lives.
template <class T>
void ListenToToggle(T* owner, eng::Toggle* toggle) {
    if (!toggle) return;
    // The listener captures a handle, not `owner` itself: the toggle may outlive the component,
    // and a raw pointer would then dangle.
    const eng::Handle<T> self(owner);
    toggle->onValueChanged.Add([self](bool on) {
        if (T* live = self.Get()) live->OnTogleValueChanged(on);
    });
}
}  // namespace

void SelectableSound::OnPointerClick(eng::PointerEventData&) {
    if (!sound) return;
    if (GUI::SoundManager* manager = GUI::SoundManager::instance.GetLive()) manager->PlaySound(sound, 1);
}

void SelectableSpriteSwap::OnEnable() {
    if (!_selectable) _selectable = GetComponent<eng::Selectable>();
    eng::Selectable* selectable = _selectable.Get();
    eng::Image* image = Target.Get();
    if (!selectable || !image) return;
    // A sprite is learned only in the matching state, so a button first enabled while not
    // interactable fills DisableSprite and leaves NormalSprite for a later enable. Sprites already
    // assigned are kept.
    if (!NormalSprite && selectable->Interactable()) NormalSprite = image->GetSprite();
    if (!DisableSprite && !selectable->Interactable()) DisableSprite = image->GetSprite();
}

void SelectableSpriteSwap::Update() {
    eng::Selectable* selectable = _selectable.Get();
    eng::Image* image = Target.Get();
    if (!selectable || !image) return;
    const std::shared_ptr<eng::Sprite>& wanted = selectable->IsInteractable() ? NormalSprite : DisableSprite;
    // Runs every frame, so the image is touched only when the sprite differs. With no sprite for
    // the current state, the image keeps what it shows.
    if (wanted && wanted != image->GetSprite()) image->SetSprite(wanted);
}

void SyncImageWhenEnable::OnEnable() {
    if (!myImage) myImage = GetComponent<eng::Image>();
    const eng::Image* source = target.Get();
    eng::Image* own = myImage.Get();
    if (source && own) own->SetSprite(source->GetSprite());
}

void ToggleFollow::Awake() {
    mToggle = GetComponent<eng::Toggle>();
    mRect = GetComponent<eng::RectTransform>();
}

void ToggleFollow::Start() { ListenToToggle(this, mToggle.Get()); }

void ToggleFollow::OnTogleValueChanged(bool isActive) {
    if (!follower) return;
    // With a delay, `isActive` is ignored and the toggle is read again when the time is up. With a
    // delay of 0.2, a toggle switched on and then off after 0.1 seconds does not pull the marker
    // over.
    if (delay > 0) {
        const eng::Handle<ToggleFollow> self(this);
        ZembraUtils::DoAction(
            this,
            [self] {
                ToggleFollow* f = self.Get();
                if (!f) return;
                const eng::Toggle* toggle = f->mToggle.Get();
                if (toggle && toggle->IsOn()) f->Move();
            },
            delay, true);
    } else if (isActive) {
        Move();
    }
}

void ToggleFollow::UpdateFollower() {
    if (const eng::Toggle* toggle = mToggle.Get()) OnTogleValueChanged(toggle->IsOn());
}

void ToggleFollow::Move() {
    eng::Node* node = follower.Get();
    const eng::RectTransform* rect = mRect.Get();
    if (!node || !rect) return;
    // anchorOffset is in the toggle's local space, so it scales and rotates with the toggle before
    // becoming a world point.
    const eng::Vec3 target = rect->GetNode()->TransformPoint({anchorOffset.x, anchorOffset.y, 0});
    if (TweenPosition* tween = TweenPosition::Begin(node, 0.15f, target, true)) {
        // The target is a world point, so the tween has to work in world space; the marker may
        // have a different parent from the toggle. Ignoring the time scale keeps it sliding while
        // the game is paused.
        tween->worldSpace = true;
        tween->ignoreTimeScale = true;
    }
}

void ToggleTween::Awake() { mToggle = GetComponent<eng::Toggle>(); }

void ToggleTween::Start() { ListenToToggle(this, mToggle.Get()); }

void ToggleTween::OnTogleValueChanged(bool isActive) {
    // Loops over a copy, so a change to `tweeners` made while a tweener starts cannot invalidate
    // the loop. The clip is started inside the loop, so it plays only if at least one tweener is
    // alive.
    const std::vector<eng::Handle<UITweener>> list = tweeners;
    for (const auto& h : list) {
        UITweener* tweener = h.Get();
        if (!tweener) continue;
        if (isActive) {
            tweener->PlayForward();
            PlayAnim();
        } else {
            tweener->PlayReverse();
            ReverseAnim();
        }
    }
}

void ToggleTween::PlayAnim() {
    eng::LegacyAnimation* anim = iconAnim.Get();
    eng::AnimationState* state = anim ? anim->GetState(animName) : nullptr;
    if (!state) return;
    state->speed = 1;
    state->time = 0;
    anim->Play(animName);
}

void ToggleTween::ReverseAnim() {
    eng::LegacyAnimation* anim = iconAnim.Get();
    eng::AnimationState* state = anim ? anim->GetState(animName) : nullptr;
    if (!state) return;
    state->speed = -1;
    // Backward play has to begin at the end: a 0.5 second clip starts at time 0.5 and runs down to
    // 0.
    state->time = state->length;
    anim->Play(animName);
}

}  // namespace Zembra::UI

namespace Zembra::Utils {

void NodeStateSync::SetTargets(bool active) {
    // SetActive can run other components' hooks, so the loop uses a copy that they cannot change.
    const std::vector<eng::Handle<eng::Node>> list = Targets;
    for (const auto& h : list)
        if (eng::Node* node = h.Get()) node->SetActive(active);
}

}  // namespace Zembra::Utils
