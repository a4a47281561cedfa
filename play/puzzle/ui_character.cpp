/*
 * Drives a card from its setup through the drag to being seated. SetData names it and starts an
 * asynchronous portrait load. OnBeginDrag records the card in the static CharacterSelection,
 * OnDragger then moves it toward the pointer, and OnPointerUp lets HandleSeat judge the drop
 * before clearing the selection. DoneSeat retires the card for good.
 */
#include "play/puzzle/ui_character.hpp"

#include "engine/core/mathf.hpp"
#include "engine/scene/time.hpp"
#include "engine/tween/node_tweens.hpp"
#include "play/flow/screen_play.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/helpers/sprite_selector.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

float UICharacter::offetMove = 3;
eng::Handle<UICharacter> UICharacter::CharacterSelection;

namespace {

constexpr float kPulseStep = 0.15f;
constexpr float kPulseScale = 1.2f;

eng::Vec2 PointerWorld() {
    const UIManager* ui = UIManager::UIManagerInstance.GetLive();
    return ui ? ui->GetWorldPosition() : eng::Vec2{};
}

void SetSorting(const eng::Handle<eng::Canvas>& canvas, int order) {
    if (eng::Canvas* c = canvas.Get()) c->SetSortingOrder(order);
}

}  // namespace

// The slot is remembered here because a seated card is moved under another node, and DoneSeat must
// still find the slot.
void UICharacter::Start() { parent = GetNode()->Parent(); }

void UICharacter::SetData(const std::string& name) {
    // Hidden until the load ends, so an old portrait cannot show under the new name.
    if (eng::Image* avatar = Avatar.Get()) avatar->GetNode()->SetActive(false);
    Character = name;
    if (eng::Text* label = nameTxt.Get()) label->SetText(Localization::Exists(name) ? Localization::Get(name) : name);
    isSited = false;
    eng::Handle<UICharacter> self(this);
    SpriteSelector::LoadSprite(name).OnComplete([self, name](const eng::Task<std::shared_ptr<eng::Sprite>>& task) {
        UICharacter* card = self.GetLive();  // a reload may have destroyed the card meanwhile
        // A second SetData may overtake this load; the name test drops the late portrait.
        if (!card || card->Character != name) return;
        eng::Image* avatar = card->Avatar.Get();
        if (!avatar) return;
        avatar->SetSprite(task.HasValue() ? *task.Result() : nullptr);
        avatar->GetNode()->SetActive(true);
    });
}

eng::Vec3 UICharacter::FollowTarget(eng::Vec2 p) {
    // With offset 3, a finger at y = 5 gives 5 + 3 + 4 = 12; at y = -5 the extra lift is 0, giving
    // -2.
    return eng::Vec3{p.x, p.y + offetMove + kFollowFactor * eng::Mathf::Max(p.y, 0.0f), 0};
}

void UICharacter::OnBeginDrag() {
    if (isSited) return;
    CharacterSelection = this;
    SetSorting(cavas, kSortingDragged);
    Utils::UISelectableVibration2();
    const eng::Vec2 p = PointerWorld();
    const eng::Vec3 target{p.x, p.y + offetMove, 0};
    eng::Vec3 from = GetNode()->Position();
    from.z = 0;
    const eng::Vec3 step = target - from;
    const float length = step.Magnitude();
    const float most = dragSpeed * eng::Time::DeltaTimeF();
    // Caps the first step: at speed 40 a 0.02 s frame allows 0.8 units, so a target 4 away is
    // approached by a fifth.
    GetNode()->SetPosition(length <= most || length <= 0 ? target : from + step * (most / length));
    if (GameSoundManager* sound = GameSoundManager::instance.GetLive()) sound->PlayUICharacterDragSound();
}

void UICharacter::OnDragger() {
    const eng::Vec3 target = FollowTarget(PointerWorld());
    const eng::Vec3 at = GetNode()->Position();
    // The gap shrinks per frame, not per second: 10 units become 2, then 0.4.
    GetNode()->SetPosition(at + (target - at) * kFollowFactor);
}

void UICharacter::OnPointerUp() {
    SetSorting(cavas, kSortingReleased);
    if (CharacterSelection.Get() != this) return;
    HandleSeat();
    CharacterSelection = nullptr;
}

void UICharacter::DoneSeat() {
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->SetCharacterClueDone(Character);
    GetNode()->SetActive(false);
    if (eng::Node* slot = parent.Get()) slot->SetActive(false);
    isSited = true;
}

void UICharacter::Tween() {
    // Delays of 0, 0.15, 0.3 and 0.45 s chain the beats: up, down, up, down, ending at scale 1
    // after 0.6 s.
    for (int beat = 0; beat < 4; ++beat)
        eng::Tweens::Scale(GetNode(), beat % 2 == 0 ? kPulseScale : 1.0f, kPulseStep).SetDelay(kPulseStep * beat);
}
